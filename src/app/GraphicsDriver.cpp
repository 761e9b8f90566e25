#include "app/GraphicsDriver.h"
#include <SDL2/SDL.h>
#include <fmt/format.h>

bool CreateGlWindow(const std::string& title, int width, int height, std::uint32_t flags,
                    const std::string& windowFailure, SDL_Window*& window, void*& gl, std::string& error) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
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
#include <string>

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
