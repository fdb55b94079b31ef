// load_library FILE: opens FILE with the system's loader as any program would, without the host's
// checks, and prints "loaded" or the loader's error code. scripts/windows.sh uses it to show that
// the fixture libraries' entry routines do leave their mark when a loader runs them, so that the
// host's refusing them without a mark means their code never ran.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: load_library FILE\n");
        return 2;
    }
    HMODULE module = ::LoadLibraryA(argv[1]);
    if (module == nullptr) {
        std::printf("error %lu\n", ::GetLastError());
        return 1;
    }
    std::printf("loaded\n");
    ::FreeLibrary(module);
    return 0;
}
