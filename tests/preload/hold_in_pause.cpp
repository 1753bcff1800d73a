// Preloaded into zelto by the tests of the key prompt's pause: when the program pauses (a poll
// on no descriptor with a time-out), it is held first, then pauses as asked. A test can so type
// a key while the pause surely lasts.
#include <dlfcn.h>
#include <poll.h>

#include "hold.h"

extern "C" int poll(struct pollfd* descriptors, nfds_t count, int timeout) {
    using Poll = int (*)(struct pollfd*, nfds_t, int);
    static Poll next = reinterpret_cast<Poll>(::dlsym(RTLD_NEXT, "poll"));
    if (count == 0 && timeout > 0) holdUntilGo();
    return next(descriptors, count, timeout);
}
