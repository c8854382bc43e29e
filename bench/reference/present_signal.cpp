// Preloaded (LD_PRELOAD) into a program the window benchmarks time: once the program's first
// SDL_RenderPresent has returned, writes "presented\n" to the file descriptor named by
// FAKECALL_PRESENT_FD, so that the benchmark times the start to the first frame shown the same
// way for every program, without a change to any of them. Later presents pass straight through.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

struct SDL_Renderer;

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const auto present = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static bool signalled = false;
    present(renderer);
    if (signalled) return;
    signalled = true;
    if (const char* fd = std::getenv("FAKECALL_PRESENT_FD")) {
        constexpr char kLine[] = "presented\n";
        (void)!write(std::atoi(fd), kLine, sizeof kLine - 1);
    }
}
