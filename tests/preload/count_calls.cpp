// Preloaded into zelto by the tests of what a whole run costs the host: it counts the write
// calls that reach a terminal (with the bytes of each) and the directory listings opened, and
// once the program has ended writes the counts to the file that ZELTO_TEST_COUNT_FILE names:
//   terminal_writes N
//   terminal_bytes N
//   largest_terminal_write N
//   directory_listings N
// Programs that zelto starts inherit the preload; only zelto itself reports.
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<unsigned long> terminalWrites{0};
std::atomic<unsigned long> terminalBytes{0};
std::atomic<unsigned long> largestTerminalWrite{0};
std::atomic<unsigned long> directoryListings{0};

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

void noteTerminalWrite(int descriptor, ssize_t written) {
    const int saved = errno;
    if (written > 0 && ::isatty(descriptor) == 1) {
        ++terminalWrites;
        terminalBytes += static_cast<unsigned long>(written);
        unsigned long largest = largestTerminalWrite;
        while (static_cast<unsigned long>(written) > largest &&
               !largestTerminalWrite.compare_exchange_weak(largest,
                                                           static_cast<unsigned long>(written))) {
        }
    }
    errno = saved;
}

void report() {
    const char* path = std::getenv("ZELTO_TEST_COUNT_FILE");
    if (path == nullptr || std::strcmp(program_invocation_short_name, "zelto") != 0) return;
    char text[256];
    const int length =
        std::snprintf(text, sizeof text,
                      "terminal_writes %lu\nterminal_bytes %lu\nlargest_terminal_write %lu\n"
                      "directory_listings %lu\n",
                      terminalWrites.load(), terminalBytes.load(), largestTerminalWrite.load(),
                      directoryListings.load());
    const int file = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0) return;
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write write = next<Write>("write");
    if (length > 0) write(file, text, static_cast<size_t>(length));
    ::close(file);
}

// Registered before main runs, so it runs after every handler the program registers itself.
__attribute__((constructor)) void registerReport() {
    std::atexit(report);
}

}  // namespace

extern "C" ssize_t write(int descriptor, const void* bytes, size_t count) {
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write nextWrite = next<Write>("write");
    const ssize_t written = nextWrite(descriptor, bytes, count);
    noteTerminalWrite(descriptor, written);
    return written;
}

extern "C" DIR* opendir(const char* name) {
    using Open = DIR* (*)(const char*);
    static const Open nextOpen = next<Open>("opendir");
    ++directoryListings;
    return nextOpen(name);
}

extern "C" DIR* fdopendir(int descriptor) {
    using Open = DIR* (*)(int);
    static const Open nextOpen = next<Open>("fdopendir");
    ++directoryListings;
    return nextOpen(descriptor);
}
