#include "platform/new_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace zelto::platform {
namespace {

// A name no one else picks: the target's, hidden, with this process's number.
std::string temporaryName(const std::string& name) {
    return "." + name + ".new-" + std::to_string(::getpid());
}

int writeWhole(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (written == 0) return ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return ::fsync(descriptor) == 0 ? 0 : errno;
}

// Gives the written file its name unless that is taken. A file system without hard links
// (FAT, some network mounts) is asked for a rename that refuses to replace.
int linkUnlessTaken(const HeldDirectory& in, const std::string& from, const std::string& to) {
    if (::linkat(in.descriptor(), from.c_str(), in.descriptor(), to.c_str(), 0) == 0) return 0;
    const int error = errno;
    if (error != EPERM && error != EOPNOTSUPP && error != EMLINK) return error;
    if (::renameat2(in.descriptor(), from.c_str(), in.descriptor(), to.c_str(), RENAME_NOREPLACE) ==
        0) {
        return 0;
    }
    return errno == EINVAL ? error : errno;
}

// The signals that end a command are held while the file is made, so that none leaves the
// temporary file behind; one that came meanwhile takes its course once the holder is gone.
class EndingSignalsHeld {
  public:
    EndingSignalsHeld() {
        sigset_t ending;
        sigemptyset(&ending);
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ending, signal);
        ::sigprocmask(SIG_BLOCK, &ending, &before_);
    }
    ~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  private:
    sigset_t before_{};
};

}  // namespace

int makeDirectory(const HeldDirectory& in, const std::string& name) {
    if (in.isNone()) return ENOENT;
    return ::mkdirat(in.descriptor(), name.c_str(), 0700) == 0 ? 0 : errno;
}

int placeNewFile(const HeldDirectory& in, const std::string& name, std::string_view bytes) {
    if (in.isNone()) return ENOENT;
    if (::faccessat(in.descriptor(), name.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
    const std::string temporary = temporaryName(name);
    const EndingSignalsHeld held;
    const int descriptor = ::openat(in.descriptor(), temporary.c_str(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (descriptor < 0) return errno;
    int error = writeWhole(descriptor, bytes);
    if (::close(descriptor) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error == 0) error = linkUnlessTaken(in, temporary, name);
    ::unlinkat(in.descriptor(), temporary.c_str(), 0);
    return error;
}

std::string errorDescription(int error) {
    return std::strerror(error);
}

}  // namespace zelto::platform
