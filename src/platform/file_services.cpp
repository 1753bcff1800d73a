#include "platform/file_services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

namespace zelto::platform {
namespace {

std::uint64_t readCalls = 0;

// What an open is for decides how a few host errors read: a missing file is "File not found"
// when reading, and a refusal of no listed kind is "File not found" when reading but an access
// error when appending.
enum class OpenPurpose { Reading, Appending, Creating };

FailureNumber openFailure(int error, OpenPurpose purpose) {
    switch (error) {
        case ENOENT:
            return purpose == OpenPurpose::Reading ? FailureNumber::FileNotFound
                                                   : FailureNumber::PathNotFound;
        case ENOTDIR:
            return FailureNumber::PathNotFound;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
            return FailureNumber::PathFileAccessError;
        case EAGAIN:
        case EBUSY:
        case ETXTBSY:
            return FailureNumber::PermissionDenied;
        case ENOSPC:
        case EDQUOT:
            return purpose == OpenPurpose::Creating ? FailureNumber::TooManyFiles
                                                    : FailureNumber::DiskFull;
        case EIO:
            return FailureNumber::DeviceIOError;
        case ENAMETOOLONG:
            return FailureNumber::BadFileName;
        case ENOMEM:
            return FailureNumber::OutOfMemory;
        case ENXIO:
        case ENODEV:
            return FailureNumber::DeviceUnavailable;
        default:
            return purpose == OpenPurpose::Reading ? FailureNumber::FileNotFound
                                                   : FailureNumber::PathFileAccessError;
    }
}

FailureNumber transferFailure(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return FailureNumber::DiskFull;
        case EAGAIN:
        case EBUSY:
            return FailureNumber::PermissionDenied;
        case EACCES:
        case EPERM:
        case EROFS:
        case EBADF:
        case EISDIR:
            return FailureNumber::PathFileAccessError;
        default:
            return FailureNumber::DeviceIOError;
    }
}

int openRetrying(const char* path, int flags, mode_t mode = 0) {
    for (;;) {
        int descriptor = ::open(path, flags | O_CLOEXEC | O_NOCTTY, mode);
        if (descriptor >= 0 || errno != EINTR) return descriptor;
    }
}

bool isDirectory(int descriptor) {
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode);
}

// Past a file-size limit the host sends SIGXFSZ, which would end the process; ignored, the
// write fails with EFBIG instead and is reported as a full disk.
void reportFileSizeLimitAsError() {
    std::signal(SIGXFSZ, SIG_IGN);
}

FileIdentity identityOf(const struct stat& status) {
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                        static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace

OpenResult openForReading(const std::string& path) {
    int descriptor = openRetrying(path.c_str(), O_RDONLY);
    if (descriptor < 0) return {-1, openFailure(errno, OpenPurpose::Reading)};
    if (isDirectory(descriptor)) {
        ::close(descriptor);
        return {-1, FailureNumber::PathFileAccessError};
    }
    return {descriptor, std::nullopt};
}

OpenResult openForAppending(const std::string& path) {
    reportFileSizeLimitAsError();
    int descriptor = openRetrying(path.c_str(), O_RDWR);
    if (descriptor >= 0) return {descriptor, std::nullopt};
    int error = errno;
    if (error == ENOENT) {
        descriptor = openRetrying(path.c_str(), O_RDWR | O_CREAT, 0666);
        if (descriptor < 0) return {-1, openFailure(errno, OpenPurpose::Creating)};
        return {descriptor, std::nullopt};
    }
    if (error == EACCES || error == EPERM) {
        // A file that may be written but not read is refused all the same: the write-only
        // open is only tried, and closed again.
        int writeOnly = openRetrying(path.c_str(), O_WRONLY);
        if (writeOnly >= 0) ::close(writeOnly);
        return {-1, FailureNumber::PathFileAccessError};
    }
    return {-1, openFailure(error, OpenPurpose::Appending)};
}

TransferResult readFile(int descriptor, char* buffer, std::size_t size) {
    for (;;) {
        ++readCalls;
        ssize_t got = ::read(descriptor, buffer, size);
        if (got >= 0) return {static_cast<std::size_t>(got), std::nullopt};
        if (errno != EINTR) return {0, transferFailure(errno)};
    }
}

TransferResult readFileAt(int descriptor, char* buffer, std::size_t size, std::uint64_t offset) {
    for (;;) {
        ++readCalls;
        ssize_t got = ::pread(descriptor, buffer, size, static_cast<off_t>(offset));
        if (got >= 0) return {static_cast<std::size_t>(got), std::nullopt};
        if (errno != EINTR) return {0, transferFailure(errno)};
    }
}

std::optional<FailureNumber> seekFile(int descriptor, std::uint64_t offset) {
    if (::lseek(descriptor, static_cast<off_t>(offset), SEEK_SET) >= 0) return std::nullopt;
    return transferFailure(errno);
}

TransferResult writeFileAt(int descriptor, const char* bytes, std::size_t size,
                           std::uint64_t offset) {
    for (;;) {
        ssize_t wrote = ::pwrite(descriptor, bytes, size, static_cast<off_t>(offset));
        if (wrote >= 0) {
            auto count = static_cast<std::size_t>(wrote);
            if (count < size) return {count, FailureNumber::DiskFull};
            return {count, std::nullopt};
        }
        if (errno != EINTR) return {0, transferFailure(errno)};
    }
}

SizeResult fileSize(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return {0, transferFailure(errno)};
    if (status.st_size < 0) return {0, FailureNumber::DeviceIOError};
    return {static_cast<std::uint64_t>(status.st_size), std::nullopt};
}

std::optional<FileIdentity> pathIdentity(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return identityOf(status);
}

std::optional<FileIdentity> descriptorIdentity(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return std::nullopt;
    return identityOf(status);
}

std::optional<FileVersion> descriptorVersion(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return std::nullopt;
    return FileVersion{identityOf(status), static_cast<std::uint64_t>(status.st_size),
                       static_cast<std::int64_t>(status.st_mtim.tv_sec),
                       static_cast<std::int64_t>(status.st_mtim.tv_nsec)};
}

std::int64_t fileClockSeconds() {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec);
}

std::optional<FailureNumber> closeFile(int descriptor) {
    // The descriptor is gone after close whatever it returns; EINTR loses nothing on Linux.
    if (::close(descriptor) == 0 || errno == EINTR) return std::nullopt;
    return transferFailure(errno);
}

std::uint64_t fileReadCalls() {
    return readCalls;
}

}  // namespace zelto::platform
