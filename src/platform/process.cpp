/*
 * Runs a child program through posix_spawn and waitpid, or hands the whole process over with
 * execv, and can probe the address space beforehand. For a child, the pointer arrays are built
 * first, SIGCHLD then stays at its default until the run returns, and the wait follows only a
 * successful spawn. A failed spawn comes back as a RunResult, a failed execv as errno.
 */
#include "platform/process.h"

#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/standard_descriptors.h"

namespace zelto::platform {
namespace {

// An ignored SIGCHLD, inherited from whoever started this process, would have the system reap
// the child on its own, and the wait would end with an error instead of with the child.
class ChildSignalDefault {
  public:
    ChildSignalDefault() {
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        sigemptyset(&standard.sa_mask);
        ::sigaction(SIGCHLD, &standard, &previous_);
    }
    ~ChildSignalDefault() { ::sigaction(SIGCHLD, &previous_, nullptr); }
    ChildSignalDefault(const ChildSignalDefault&) = delete;
    ChildSignalDefault& operator=(const ChildSignalDefault&) = delete;

  private:
    struct sigaction previous_ {};
};

RunResult resultOfSpawnError(int error) {
    switch (error) {
        case ENOMEM:
        case E2BIG:
        case EAGAIN:
            return RunResult::NoMemory;
        default:
            return RunResult::CannotStart;
    }
}

// posix_spawn reports a failed exec as its own result, so a missing or unrunnable program is
// never mistaken for one that ran.
int spawn(const std::string& path, std::vector<char*>& argumentVector,
          std::vector<char*>& environmentVector, pid_t& child) {
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) return ENOMEM;
    sigset_t every, none;
    sigfillset(&every);
    sigemptyset(&none);
    // Ignored signals and the blocked mask would both outlive the exec, so they are reset in the
    // child alone; the two sets count only because the flags below name them.
    posix_spawnattr_setsigdefault(&attributes, &every);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    int error = ::posix_spawn(&child, path.c_str(), nullptr, &attributes, argumentVector.data(),
                              environmentVector.data());
    posix_spawnattr_destroy(&attributes);
    return error;
}

// The texts as the null-ended array of pointers that the system takes.
std::vector<char*> pointersTo(const std::vector<std::string>& texts) {
    // The pointers borrow from the strings in `texts`, which must outlive them unchanged. Two
    // texts give three entries, an empty list just the null.
    std::vector<char*> pointers;
    for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

void waitForEnd(pid_t child) {
    // EINTR means a handler ran before the child ended, so the wait is taken up again; any other
    // error ends it.
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

bool isRunnableProgram(const std::string& path) {
    // Directories often carry execute permission too, hence the test for a regular file.
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

RunResult runProgram(const std::string& path, const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment) {
    std::vector<char*> argumentVector = pointersTo(arguments);
    std::vector<char*> environmentVector = pointersTo(environment);
    // Needed before the spawn, since a child may end before the wait begins; the old action
    // returns on either way out.
    ChildSignalDefault childSignal;
    pid_t child = 0;
    int error = spawn(path, argumentVector, environmentVector, child);
    if (error != 0) return resultOfSpawnError(error);
    waitForEnd(child);
    return RunResult::Ran;
}

int replaceProcess(const std::string& path, const char* const* arguments) {
    closeStandardDescriptorsFoundClosed();
    ::execv(path.c_str(), const_cast<char* const*>(arguments));
    return errno;
}

std::string hostErrorText(int error) {
    return ::strerror(error);
}

bool addressSpaceAvailable(std::size_t bytes) {
    // PROT_NONE claims addresses that cannot be used, yet they count against RLIMIT_AS.
    void* mapped = ::mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return false;
    ::munmap(mapped, bytes);
    return true;
}

bool addressSpaceLimitAllows(std::size_t bytes) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0) return true;
    // Compares with the whole soft limit, not with what is left of it: a limit of 1000 allows 1000
    // but not 1001.
    return limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= bytes;
}

void endProcessAtOnce(std::string_view message, int status) {
    for (std::size_t written = 0; written < message.size();) {
        // A write may take only part: after 4 of 10 bytes, the next starts at byte 4 with 6 to go.
        const ssize_t count =
            ::write(STDERR_FILENO, message.data() + written, message.size() - written);
        if (count <= 0 && errno != EINTR) break;
        if (count > 0) written += static_cast<std::size_t>(count);
    }
    ::_exit(status);
}

}  // namespace zelto::platform
