// Reads and writes the save file; writing replaces the old file atomically.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "persistence/GameDataFormat.h"
#include "persistence/GlobalGameData.h"

class GameDataHandler {
public:
    enum class LoadStatus { NoFile, Loaded, Unreadable };
    struct LoadResult {
        LoadStatus status = LoadStatus::NoFile;
        std::shared_ptr<GlobalGameData> data;
        std::string error;  // for Unreadable: what was wrong (with the byte offset for stream errors)
        std::vector<GameDataFormat::Note> notes;  // for Loaded: values the reader replaced
    };

    // A file larger than this is not a save of ours; it is refused before reading it whole.
    static constexpr size_t MaxFileSize = 64u << 20;

    static LoadResult LoadData(const std::string& filePath);
    // Writes to a temporary file in the same folder, syncs it and renames it over the old
    // file, so a crash at any moment leaves either the old or the new file whole. Nothing
    // is touched when data is null or cannot be serialised.
    static bool SaveData(const std::string& filePath, const GlobalGameData* data, std::string* error = nullptr);
    // The atomic replacement SaveData uses, for bytes made elsewhere (the save tool).
    static bool WriteFileAtomically(const std::string& filePath, const std::string& bytes,
                                    std::string* error = nullptr);
    // Removes temporary files a writer killed mid-save left beside the file.
    static void RemoveStaleTemporaries(const std::string& filePath);
    // Renames an unreadable file to "<path>.corrupt-<YYYYmmdd-HHMMSS>" (made unique); the new
    // path, or empty with the reason when it cannot be moved.
    static std::string MoveAside(const std::string& filePath, std::string* error = nullptr);
};
