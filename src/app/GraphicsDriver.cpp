#include "app/GraphicsDriver.h"
#include <SDL2/SDL.h>
#include <string>
#include <fmt/format.h>
#ifndef __EMSCRIPTEN__
#include <sched.h>
#endif
#include <algorithm>
#include <cstdlib>

namespace {

#ifndef __EMSCRIPTEN__
// Mesa's software rasteriser starts one thread per core. Our frames are a few passes over a
// small target, and twice as many threads as cores keeps both cores busy through the uneven
// passes: measured 30 to 40 % more frames on two cores. A value the user set is kept.
void SuggestSoftwareRasteriserThreads() {
    if (std::getenv("LP_NUM_THREADS")) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    int cores = 1;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) cores = std::max(1, CPU_COUNT(&set));
    setenv("LP_NUM_THREADS", std::to_string(std::clamp(cores * 2, 2, 16)).c_str(), 0);
}
#endif

}  // namespace

bool CreateGlWindow(const std::string& title, int width, int height, std::uint32_t flags,
                    const std::string& windowFailure, SDL_Window*& window, void*& gl, std::string& error) {
#ifdef __EMSCRIPTEN__
    // A browser's WebGL 2 is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SuggestSoftwareRasteriserThreads();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_OPENGL | flags);
    if (!window) {
        error = fmt::format("{}: {}", windowFailure, SDL_GetError());
        return false;
    }
    gl = SDL_GL_CreateContext(window);
    if (!gl) {
        error = fmt::format("no OpenGL 3.3 core context: {}", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window, gl);
    PinGraphicsDriverLibraries();
    return true;
}

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

// The leak checker's record of the driver's dynamic thread-local blocks can point at nothing
// (it guesses where each block starts), and then the check itself crashes at exit, depending
// on where the heap happened to put things. The blocks are still reached through the heap.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

void PinGraphicsDriverLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) -> int {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            for (const char* part : {"dri", "gallium", "mesa", "LLVM", "libGL", "libEGL", "glapi", "libgbm", "libdrm"})
                if (name.find(part) != std::string::npos) {
                    dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                    break;
                }
            return 0;
        },
        nullptr);
}
#else
void PinGraphicsDriverLibraries() {}
#endif
