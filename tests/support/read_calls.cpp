// The executable's own read and pread stand in front of the C library's (and the sanitizers'
// interceptors): each counts the call and hands it on to the next definition. The fortified
// forms are counted too, for an optimised build that calls them.
#undef _FORTIFY_SOURCE
#include "support/read_calls.h"

#include <dlfcn.h>
#include <sys/types.h>

#include <atomic>
#include <cstddef>

namespace {

std::atomic<std::uint64_t> readCalls{0};

// The definition this executable's own one stands in front of, found once.
template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

using Read = ssize_t (*)(int, void*, size_t);
using ReadChecked = ssize_t (*)(int, void*, size_t, size_t);
using ReadAt = ssize_t (*)(int, void*, size_t, off_t);
using ReadAtChecked = ssize_t (*)(int, void*, size_t, off_t, size_t);

}  // namespace

extern "C" {

ssize_t read(int descriptor, void* buffer, size_t size) {
    static const Read real = next<Read>("read");
    ++readCalls;
    return real(descriptor, buffer, size);
}

ssize_t __read_chk(int descriptor, void* buffer, size_t size, size_t room) {
    static const ReadChecked real = next<ReadChecked>("__read_chk");
    ++readCalls;
    return real(descriptor, buffer, size, room);
}

ssize_t pread(int descriptor, void* buffer, size_t size, off_t offset) {
    static const ReadAt real = next<ReadAt>("pread");
    ++readCalls;
    return real(descriptor, buffer, size, offset);
}

ssize_t __pread_chk(int descriptor, void* buffer, size_t size, off_t offset, size_t room) {
    static const ReadAtChecked real = next<ReadAtChecked>("__pread_chk");
    ++readCalls;
    return real(descriptor, buffer, size, offset, room);
}

}  // extern "C"

namespace zelto::testing {

std::uint64_t hostReadCalls() {
    return readCalls.load();
}

}  // namespace zelto::testing
