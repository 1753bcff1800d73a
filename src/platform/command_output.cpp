#include "platform/command_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/standard_descriptors.h"

namespace zelto::platform {
namespace {

constexpr int kStandardOutput = 1;

// The first failure of the command's output, as errno; 0 while there is none. One command runs
// per process, so this is the process's.
int outputFailure = 0;
bool anythingWritten = false;

int writeEverything(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(kStandardOutput, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        // A write that takes nothing of a non-empty buffer would be taken again for ever.
        if (written == 0) return ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

}  // namespace

void writeCommandOutput(std::string_view bytes) {
    if (bytes.empty() || outputFailure != 0) return;
    anythingWritten = true;
    // What stands in for a closed standard output takes the bytes, but they reach no one.
    outputFailure = standardOutputWasClosed() ? EBADF : writeEverything(bytes);
}

std::optional<std::string> closeCommandOutput() {
    if (outputFailure == 0 && ::close(kStandardOutput) != 0 && anythingWritten) {
        // EINTR aside, a failed close is data that did not arrive (a full disk over NFS).
        if (errno != EINTR) outputFailure = errno;
    }
    if (outputFailure == 0) return std::nullopt;
    return std::string(std::strerror(outputFailure));
}

}  // namespace zelto::platform
