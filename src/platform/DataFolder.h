// The persistent data folder: saves and the log live here.
#pragma once
#include <filesystem>
#include <string>

class DataFolder {
public:
    // $XDG_DATA_HOME/coinstack, else ~/.local/share/coinstack, unless overridden.
    // Created on first use; a folder that cannot be created is reported once.
    static std::filesystem::path Path();
    // The folder the environment names, without creating it.
    static std::filesystem::path DefaultPath();
    // --data-dir; an empty path goes back to the default.
    static void SetOverride(const std::filesystem::path& folder);
    // Creates the folder; false (with the reason) when it cannot.
    static bool Ensure(std::string* error = nullptr);
    // Whether a file can be made in the folder (its permissions, a read-only disk): tried with
    // a probe file. False (with the reason, reported once) when not.
    static bool IsWritable(std::string* error = nullptr);
};
