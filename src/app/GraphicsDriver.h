// Opening an OpenGL 3.3 core window, and keeping the GL driver's libraries loaded to the end
// so sanitizer leak reports can name them.
#pragma once
#include <cstdint>
#include <string>

struct SDL_Window;

// Creates the window with a current GL 3.3 core context (double-buffered, 24-bit depth,
// 8-bit stencil) and pins the driver's libraries. On failure returns false with
// "<windowFailure>: <reason>" or "no OpenGL 3.3 core context: <reason>" in error; whatever
// was created stays in window/gl for the caller to release.
bool CreateGlWindow(const std::string& title, int width, int height, std::uint32_t flags,
                    const std::string& windowFailure, SDL_Window*& window, void*& gl, std::string& error);

// The GL driver's libraries are unloaded at exit and their allocations then show up in the
// leak report as unknown modules that no suppression can name. Pinning them keeps their
// names, so the suppression list for the driver applies and our own leaks stay visible.
// Does nothing outside AddressSanitizer builds.
void PinGraphicsDriverLibraries();
