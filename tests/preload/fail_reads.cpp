// Preloaded into zelto by the tests of read errors: the reads of the file whose path ends in
// ZELTO_TEST_FAIL_READS_OF fail with EIO once ZELTO_TEST_FAIL_READS_AFTER bytes of it were read,
// as a disk that fails partway would. Programs that zelto starts inherit the preload.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// No descriptor is picked until a matching open sets one; a later matching open takes its place,
// so reads through an earlier descriptor then pass through untouched.
int failingDescriptor = -1;
// Bytes delivered through the failing descriptor since its open. A new matching open starts again
// from zero.
unsigned long readSoFar = 0;

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// The match is on the end of the path as the program spelled it: "b.txt" picks both "b.txt" and
// "dir/b.txt". A failed open changes nothing.
void noteOpen(const char* path, int descriptor) {
    const char* wanted = std::getenv("ZELTO_TEST_FAIL_READS_OF");
    if (descriptor < 0 || wanted == nullptr || path == nullptr) return;
    if (std::string_view(path).ends_with(wanted)) {
        failingDescriptor = descriptor;
        readSoFar = 0;
    }
}

// An open without any of these flag bits carries no mode to read, so zero is handed on in its
// place.
mode_t modeOf(int flags, va_list arguments) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    const int descriptor = next<int (*)(const char*, int, ...)>("open")(path, flags, mode);
    noteOpen(path, descriptor);
    return descriptor;
}

// Code built for large files may call this name instead of open, so both have to note the
// descriptor.
int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    const int descriptor = next<int (*)(const char*, int, ...)>("open64")(path, flags, mode);
    noteOpen(path, descriptor);
    return descriptor;
}

int openat(int directory, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    const int descriptor =
        next<int (*)(int, const char*, int, ...)>("openat")(directory, path, flags, mode);
    noteOpen(path, descriptor);
    return descriptor;
}

int openat64(int directory, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    const int descriptor =
        next<int (*)(int, const char*, int, ...)>("openat64")(directory, path, flags, mode);
    noteOpen(path, descriptor);
    return descriptor;
}

ssize_t read(int descriptor, void* buffer, size_t size) {
    if (descriptor == failingDescriptor) {
        const char* after = std::getenv("ZELTO_TEST_FAIL_READS_AFTER");
        // Without the variable the limit is 0, and the first read fails.
        const unsigned long limit = after != nullptr ? std::strtoul(after, nullptr, 10) : 0;
        if (readSoFar >= limit) {
            errno = EIO;
            return -1;
        }
        // Cuts the request so that the bytes end exactly at the limit: with a limit of 10, a read
        // of 4096 gets at most 10, and the one after those 10 fails.
        if (size > limit - readSoFar) size = limit - readSoFar;
    }
    const ssize_t got = next<ssize_t (*)(int, void*, size_t)>("read")(descriptor, buffer, size);
    // Counts what arrived, not what was asked for, since a read may return less.
    if (descriptor == failingDescriptor && got > 0) readSoFar += static_cast<unsigned long>(got);
    return got;
}

}  // extern "C"
