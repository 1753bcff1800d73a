#include "platform/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace zelto::platform {
namespace {

constexpr int kStandardDescriptors = 3;
constexpr int kStandardOutput = 1;

// Set once by the entry, before anything else runs.
bool outputWasClosed = false;
bool closedAtStart[kStandardDescriptors] = {false, false, false};

bool isClosed(int descriptor) {
    return ::fcntl(descriptor, F_GETFD) < 0 && errno == EBADF;
}

}  // namespace

void openClosedStandardDescriptors() {
    // The lowest free descriptor is the one opened, so going up from 0 fills each gap in turn.
    for (int descriptor = 0; descriptor < kStandardDescriptors; ++descriptor) {
        if (!isClosed(descriptor)) continue;
        if (descriptor == kStandardOutput) outputWasClosed = true;
        closedAtStart[descriptor] = true;
        int opened = ::open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
        if (opened > descriptor) {
            ::dup2(opened, descriptor);
            ::close(opened);
        }
    }
}

bool standardOutputWasClosed() {
    return outputWasClosed;
}

void closeStandardDescriptorsFoundClosed() {
    for (int descriptor = 0; descriptor < kStandardDescriptors; ++descriptor) {
        if (closedAtStart[descriptor]) ::close(descriptor);
    }
}

}  // namespace zelto::platform
