// Writes what names this machine in a text (its folders, its graphics renderer) as placeholders
// ("<data>/GameData.dat"), so a dump reads the same wherever it was made.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class MachineScrubber {
public:
    // Every mention of the folder (or of something inside it) becomes the name. An empty or
    // relative folder is ignored: only absolute paths tell one machine from another.
    void AddFolder(const std::filesystem::path& folder, std::string name);
    // Every occurrence of the text becomes the name.
    void AddText(std::string text, std::string name);
    std::string Apply(std::string_view text) const;
    bool empty() const { return _entries.empty(); }

    // The folders a headless run meets: the data folder, the script's folder, the working
    // directory, the source tree and the home folder.
    static MachineScrubber ForRun(const std::string& scriptPath);

private:
    struct Entry {
        std::string text;
        std::string name;
        bool folder;
    };
    void Insert(Entry entry);
    std::vector<Entry> _entries;  // longest first, so the most specific one names a text
};
