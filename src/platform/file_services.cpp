/*
 * Wraps the host's file calls so that each failure comes back as a value, with the open descriptor
 * passed to the caller, who ends it with closeFile. Signals are handled in two ways: opens,
 * sequential reads and lock waits go through retryAfter and give up with EINTR when the run is to
 * end, while reads and writes at an offset, appends and truncation are simply made again. The two
 * kinds of write share the descriptor's append flag, which writeFileAtEnd sets for its own write
 * and then puts back.
 */
#include "platform/file_services.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "platform/signals.h"

namespace zelto::platform {
namespace {

// A call that a signal interrupted is made again, unless the signal asks the run to end; a stop
// is answered first.
bool retryAfter(int error) {
    // Callers read errno after a false result, so nothing on this path may change it. The true
    // path may, because the call is then repeated and sets it afresh.
    if (error != EINTR || terminationPending()) return false;
    answerPendingStop();
    return true;
}

int openRetrying(const HeldDirectory& in, const std::string& name, int flags, mode_t mode = 0) {
    for (;;) {
        // O_NOCTTY keeps a terminal opened by name from becoming the controlling terminal of the
        // process. The mode counts only when the flags hold O_CREAT.
        int descriptor =
            ::openat(in.descriptor(), name.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode);
        if (descriptor >= 0 || !retryAfter(errno)) return descriptor;
    }
}

bool isDirectory(int descriptor) {
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode);
}

FileKind kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return FileKind::Directory;
    if (S_ISFIFO(mode)) return FileKind::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
    if (S_ISSOCK(mode)) return FileKind::Socket;
    return FileKind::Regular;
}

// Past a file-size limit the host sends SIGXFSZ, which would end the process; ignored, the
// write fails with EFBIG instead and is reported as a full disk.
void reportFileSizeLimitAsError() {
    std::signal(SIGXFSZ, SIG_IGN);
}

// Inode numbers repeat from one file system to another, so the device is part of the identity.
FileIdentity identityOf(const struct stat& status) {
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                        static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace

OpenResult openForReading(const HeldDirectory& in, const std::string& name) {
    if (in.isNone()) return {-1, ENOENT};
    int descriptor = openRetrying(in, name, O_RDONLY);
    if (descriptor < 0) return {-1, errno};
    // The host opens a directory for reading without complaint and fails at the first read, so the
    // refusal is made here.
    if (isDirectory(descriptor)) {
        ::close(descriptor);
        return {-1, EISDIR};
    }
    return {descriptor, 0};
}

OpenResult openForReading(const std::string& path) {
    return openForReading(HeldDirectory::working(), path);
}

OpenResult openRegularForReading(const HeldDirectory& in, const std::string& name) {
    if (in.isNone()) return {-1, ENOENT};
    int descriptor = openRetrying(in, name, O_RDONLY | O_NONBLOCK);
    if (descriptor < 0) return {-1, errno};
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        // The close that follows may overwrite errno, so the error is taken first.
        const int error = errno;
        ::close(descriptor);
        return {-1, error};
    }
    const FileKind kind = kindOf(status.st_mode);
    // The kind is read from the open descriptor, not looked up by name beforehand, so a name that
    // changes hands in between cannot mislead it.
    if (kind != FileKind::Regular) {
        ::close(descriptor);
        // The error is 0 although there is no descriptor, so a caller must look at both, and at
        // the kind when both say nothing was opened.
        return {-1, 0, OpenStep::Open, kind};
    }
    return {descriptor, 0};
}

OpenResult openForAppending(const HeldDirectory& in, const std::string& name) {
    reportFileSizeLimitAsError();
    if (in.isNone()) return {-1, ENOENT};
    // O_APPEND is left out because writeFileAt must land at its offset; writeFileAtEnd turns it on
    // when needed.
    int descriptor = openRetrying(in, name, O_RDWR);
    if (descriptor >= 0) return {descriptor, 0};
    int error = errno;
    if (error == ENOENT) {
        // Creation is a second open so that its failure can be told as OpenStep::Create. Without
        // O_EXCL or O_TRUNC, a file that another program made in between is opened with its
        // content kept.
        descriptor = openRetrying(in, name, O_RDWR | O_CREAT, 0666);
        if (descriptor < 0) return {-1, errno, OpenStep::Create};
        return {descriptor, 0};
    }
    if (error == EACCES || error == EPERM) {
        // A file that may be written but not read is refused all the same: the write-only
        // open is only tried, and closed again.
        int writeOnly = openRetrying(in, name, O_WRONLY);
        if (writeOnly >= 0) ::close(writeOnly);
    }
    return {-1, error};
}

TransferResult readFile(int descriptor, char* buffer, std::size_t size) {
    for (;;) {
        ssize_t got = ::read(descriptor, buffer, size);
        if (got >= 0) {
            // A file that never ends is read without a wait that a stop could interrupt.
            answerPendingStop();
            return {static_cast<std::size_t>(got), 0};
        }
        if (!retryAfter(errno)) return {0, errno};
    }
}

TransferResult readFileAt(int descriptor, char* buffer, std::size_t size, std::uint64_t offset) {
    for (;;) {
        // pread leaves the read position of readFile where it was. The count may be below the
        // size, and is 0 at or past the end.
        ssize_t got = ::pread(descriptor, buffer, size, static_cast<off_t>(offset));
        if (got >= 0) return {static_cast<std::size_t>(got), 0};
        if (errno != EINTR) return {0, errno};
    }
}

int seekFile(int descriptor, std::uint64_t offset) {
    if (::lseek(descriptor, static_cast<off_t>(offset), SEEK_SET) >= 0) return 0;
    return errno;
}

TransferResult writeFileAt(int descriptor, const char* bytes, std::size_t size,
                           std::uint64_t offset) {
    for (;;) {
        // A short write is not continued here: if 4096 bytes are asked and 1000 fit, the count is
        // 1000 with error 0, and the caller has to compare.
        ssize_t wrote = ::pwrite(descriptor, bytes, size, static_cast<off_t>(offset));
        if (wrote >= 0) return {static_cast<std::size_t>(wrote), 0};
        // Writing out is what the end of a run needs too: a signal does not stop it.
        if (errno != EINTR) return {0, errno};
    }
}

TransferResult writeFileAtEnd(int descriptor, const char* bytes, std::size_t size) {
    // The flags belong to the open file, which duplicated descriptors share, so no write at an
    // offset may run through any of them until the old flags are back.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0) return {0, errno};
    if ((flags & O_APPEND) == 0 && ::fcntl(descriptor, F_SETFL, flags | O_APPEND) != 0) {
        return {0, errno};
    }
    // The outcome is kept in a variable because restoring the flags may change errno.
    TransferResult result;
    for (;;) {
        ssize_t wrote = ::write(descriptor, bytes, size);
        if (wrote >= 0) {
            result = {static_cast<std::size_t>(wrote), 0};
            break;
        }
        if (errno != EINTR) {
            result = {0, errno};
            break;
        }
    }
    // Writes at an offset need append mode off again: Linux appends a pwrite in that mode.
    ::fcntl(descriptor, F_SETFL, flags);
    return result;
}

SizeResult fileSize(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return {0, errno};
    // Cast to unsigned, a negative size would turn into a huge one: -1 would become
    // 18446744073709551615.
    if (status.st_size < 0) return {0, EIO};
    return {static_cast<std::uint64_t>(status.st_size), 0};
}

int truncateFile(int descriptor, std::uint64_t size) {
    while (::ftruncate(descriptor, static_cast<off_t>(size)) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

std::optional<FileIdentity> entryIdentity(const HeldDirectory& in, const std::string& name) {
    struct stat status {};
    if (in.isNone() || ::fstatat(in.descriptor(), name.c_str(), &status, 0) != 0) {
        return std::nullopt;
    }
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
    // One fstat fills all the fields, so size and times describe the same moment.
    return FileVersion{identityOf(status),
                       static_cast<std::uint64_t>(status.st_size),
                       static_cast<std::int64_t>(status.st_mtim.tv_sec),
                       static_cast<std::int64_t>(status.st_mtim.tv_nsec),
                       static_cast<std::int64_t>(status.st_ctim.tv_sec),
                       static_cast<std::int64_t>(status.st_ctim.tv_nsec)};
}

std::int64_t fileClockSeconds() {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec);
}

int lockFile(int descriptor) {
    for (;;) {
        // This call sleeps until the lock is free; a signal wakes it with EINTR, and retryAfter
        // decides whether to wait again.
        if (::flock(descriptor, LOCK_EX) == 0) return 0;
        if (!retryAfter(errno)) return errno;
    }
}

int lockFileTellingWait(int descriptor, void (*whileWaiting)(void* context), void* context) {
    constexpr int kTries = 100;
    constexpr long kPauseNanoseconds = 10'000'000;  // 100 pauses of 10 ms: a second
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) return 0;
        // A lock held elsewhere (EWOULDBLOCK) and an interruption that does not end the run both
        // lead to the pause and the next try; anything else is returned.
        if (errno != EWOULDBLOCK && !retryAfter(errno)) return errno;
        struct timespec pause {
            0, kPauseNanoseconds
        };
        ::nanosleep(&pause, nullptr);
        // A signal cuts the pause short, so a request to end the run is seen here without waiting
        // out the remaining tries.
        if (terminationPending()) return EINTR;
    }
    // Reached only after all 100 tries failed: a lock that comes free for the fifth try, after
    // some 40 ms, is taken without the callback.
    whileWaiting(context);
    return lockFile(descriptor);
}

std::optional<FileIdentity> pathIdentity(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return identityOf(status);
}

std::optional<FileIdentity> ownProgramIdentity() {
    return pathIdentity("/proc/self/exe");
}

std::optional<std::string> ownProgramPath() {
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    // readlink adds no terminating zero and cuts silently, so a count of 4096 may be a cut path
    // and is refused, while 4095 is accepted.
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return std::nullopt;
    path.resize(static_cast<std::size_t>(length));
    return path;
}

// The close is not repeated after EINTR: the number may by then belong to a file opened elsewhere
// in the process.
int closeFile(int descriptor) {
    // The descriptor is gone after close whatever it returns; EINTR loses nothing on Linux.
    if (::close(descriptor) == 0 || errno == EINTR) return 0;
    return errno;
}

}  // namespace zelto::platform
