/*
 * Checks that the pixel buffer covers the given size, makes the target folder and hands the rows
 * to stb_image_write in reverse order; failures come back as false with a message in error.
 */
#include "app/Screenshot.h"
#include <fmt/format.h>
#include <stb/stb_image_write.h>
#include "platform/ScreenCapture.h"

bool Screenshot::WritePng(const std::filesystem::path& path, int width, int height,
                          const std::vector<std::uint8_t>& rgba, std::string& error) {
    // Widening before multiplying keeps large sizes from overflowing int. A 2x2 picture needs 16
    // bytes; a longer buffer passes and its tail is not read.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = fmt::format("screenshot '{}': no image to write ({}x{})", path.string(), width, height);
        return false;
    }
    std::error_code ec;
    // A failure here does not end the call: ec is kept to explain a write that then fails.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    const int stride = width * 4;
    // Start at the last row with a negative stride: top-down PNG from bottom-up pixels.
    const std::uint8_t* last = rgba.data() + static_cast<std::size_t>(stride) * static_cast<std::size_t>(height - 1);
    if (!stbi_write_png(path.c_str(), width, height, 4, last, -stride)) {
        error = fmt::format("screenshot '{}' could not be written{}", path.string(),
                            ec ? " (" + ec.message() + ")" : std::string());
        return false;
    }
    return true;
}

std::filesystem::path Screenshot::NextPath(const std::filesystem::path& folder, int width, int height,
                                           const std::string& sceneName) {
    return ScreenCapture::NextPath(folder, width, height, sceneName);
}
