// Plays a recorded windowed game again without a window, on the scenario driver's game host,
// and writes the dump the window wrote when it was recorded with --dump.
#pragma once
#include <string>

struct ReplayOptions {
    std::string replayPath;
    std::string dumpPath;
    // Where the replay's game keeps its save and log: a folder that does not exist yet or is
    // empty (the replay starts from the save it carries). Empty = a fresh temporary folder,
    // removed afterwards.
    std::string dataDir;
};

class ReplayPlayer {
public:
    // 0 played to its end; 1 the game did not follow the recording (a tapped button missing)
    // or the dump could not be written; 2 a damaged or foreign file, or a bad option.
    static int Run(const ReplayOptions& options);
};
