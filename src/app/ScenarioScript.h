// A parsed scenario script: one command per line, checked before anything runs.
#pragma once
#include <optional>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "app/ScenarioHost.h"
#include "platform/input/Key.h"

struct ScenarioCommand {
    enum class Kind {
        Wait,
        Frames,
        Joystick,
        Release,
        WalkTo,
        Tap,
        Touch,
        Key,
        Ad,
        Pause,
        Resume,
        Dump,
        Screenshot,
        Expect,
        Quit
    };

    Kind kind = Kind::Wait;
    int line = 0;
    float seconds = 0;          // wait; walk-to's time-out
    long long frames = 0;       // frames
    glm::vec2 direction{0.0f};  // joystick
    std::string target;         // walk-to object, tap path, dump or screenshot file, expect's dump path
    std::string expected;       // expect: the value as written (JSON, or a bare word)
    ::Key key = ::Key::None;    // key
    ScenarioAdAnswer ad = ScenarioAdAnswer::Finished;
};

class ScenarioScript {
public:
    static constexpr float kDefaultWalkTimeout = 60.0f;

    std::string fileName;
    std::vector<ScenarioCommand> commands;

    // Parses the whole text; on the first bad line returns nothing and sets
    // error to "script FILE:LINE: what was wrong".
    static std::optional<ScenarioScript> Parse(const std::string& text, const std::string& fileName,
                                               std::string* error);
    static std::optional<ScenarioScript> Load(const std::string& path, std::string* error);
};
