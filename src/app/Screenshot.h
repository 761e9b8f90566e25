// Writes a rendered frame to a PNG file, and names the numbered screenshots of the data folder.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class Screenshot {
public:
    // rgba: width * height * 4 bytes, rows bottom-up as OpenGL reads them. Creates the folder.
    static bool WritePng(const std::filesystem::path& path, int width, int height,
                         const std::vector<std::uint8_t>& rgba, std::string& error);
    // "Sreenshot" + two-digit counter + "_" + W "x" H + "__SceneID" + scene name + ".png",
    // numbered after the last screenshot in the folder.
    static std::filesystem::path NextPath(const std::filesystem::path& folder, int width, int height,
                                          const std::string& sceneName);
};
