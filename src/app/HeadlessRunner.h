// Runs the game without a window from a scenario script and writes what a tester needs to see.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "app/ScenarioHost.h"
#include "persistence/DateTime.h"

class Scene;

struct HeadlessOptions {
    std::string scriptPath;
    // Written when the run ends (also after a failed line, so the state can be read).
    std::string dumpPath;
    std::optional<int> seed;
    // Where the game's clock starts; unset = the moment the run begins.
    std::optional<DateTime> clock;
    std::string dataDir;
    // The run's mix as a WAV file (48 kHz, stereo, 16-bit), frame by frame in game time.
    std::string audioOutPath;
};

// Builds the scene a script plays against; the game registers its own, tests use the plain one.
using ScenarioHostFactory = std::function<std::unique_ptr<ScenarioHost>(const HeadlessOptions&)>;
void SetScenarioHostFactory(ScenarioHostFactory factory);

// The scene's conditional performers, buttons and panels (every dump of the game has them).
void RegisterSceneSections(Scene& scene);

// 0 success, 1 a line the game could not carry out, 2 a bad script or option.
int RunHeadlessScript(const HeadlessOptions& options);

// Starts writing the mix to the file (when one is given); false with the reason printed.
bool StartAudioOut(const std::string& path);
// Finishes the file; false with the reason printed.
bool FinishAudioOut(const std::string& path);
