// Preloaded into zelto by the tests of memory that runs out at the start: once the loader and
// the libraries' own set-up are done and main is called, a file "main" is left in the directory
// that ZELTO_TEST_MARK_DIRECTORY names. A test can so tell a run that got to main from one that
// the loader could not even start.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Main = int (*)(int, char**, char**);
Main programMain = nullptr;

int markedMain(int argc, char** argv, char** environment) {
    const char* directory = std::getenv("ZELTO_TEST_MARK_DIRECTORY");
    if (directory != nullptr && std::strcmp(program_invocation_short_name, "zelto") == 0) {
        char path[PATH_MAX];
        std::snprintf(path, sizeof path, "%s/main", directory);
        int marker = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (marker >= 0) ::close(marker);
    }
    return programMain(argc, argv, environment);
}

}  // namespace

extern "C" int __libc_start_main(Main main, int argc, char** argv, void (*init)(), void (*fini)(),
                                 void (*loaderFini)(), void* stackEnd) {
    using Start = int (*)(Main, int, char**, void (*)(), void (*)(), void (*)(), void*);
    static Start next = reinterpret_cast<Start>(::dlsym(RTLD_NEXT, "__libc_start_main"));
    programMain = main;
    return next(markedMain, argc, argv, init, fini, loaderFini, stackEnd);
}
