// A recorded game: where it started (clock, random numbers, settings, save) and every input
// the window gave it, frame by frame. Plain text, one record a line; docs/replays.md has the format.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <glm/glm.hpp>
#include "persistence/DateTime.h"
#include "platform/Random.h"
#include "platform/input/Key.h"

struct ReplayEvent {
    enum class Kind {
        Frame,        // "f DT [X Y]": a frame of DT real seconds, the joystick held at (X, Y) or let go
        PausedFrame,  // "p DT": a frame of the paused app: nothing runs, the clock moves on
        Key,          // "key NAME down|up"
        Mouse,        // "mouse BUTTON down|up"
        Tap,          // "tap PATH": the button at PATH was pressed
        Pause,        // "pause": the app went to the background
        Resume,       // "resume"
        Focus,        // "focus gained|lost": the window took or lost the keyboard
        Network,      // "network online|offline"
        Screen,       // "screen W H": the drawable's size in pixels
        TimeScale,    // "time-scale S": set between frames (the debug overlay's Pause/Play)
        Quit          // "quit": the player closed the game; nothing follows
    };
    Kind kind = Kind::Frame;
    int line = 0;
    float delta = 0;          // frames; the time scale
    bool held = false;        // frames: the joystick is held
    glm::vec2 stick{0.0f};    // frames: its direction as the game read it
    ::Key key = ::Key::None;  // key
    int button = 0;           // mouse
    bool down = false;        // key, mouse
    std::string path;         // tap
    bool online = true;       // network
    bool focused = true;      // focus
    int width = 0, height = 0;
};

struct ReplayStart {
    std::optional<int> seed;  // as given on the command line (the random state is what counts)
    DateTime clock;           // whole seconds, local time
    Random::State random{};
    bool online = true;                   // whether the device had a network
    std::string settings;                 // the settings document the game played with (JSON)
    std::optional<std::string> services;  // the data folder's services.json, as it was
    std::optional<std::string> save;      // the save file's bytes; none for a fresh start
};

class ReplayLog {
public:
    static constexpr const char* kMagic = "coinstack-replay";
    static constexpr int kVersion = 1;

    ReplayStart start;
    std::vector<ReplayEvent> events;
    // False when the file stops without its "quit" line (a recording cut short by a crash or kill).
    bool ended = false;

    // The lines up to and including "begin".
    static std::string StartText(const ReplayStart& start);
    // One line, newline included.
    static std::string EventLine(const ReplayEvent& event);
    std::string Text() const;

    // On a bad line returns nothing and sets error to "replay FILE:LINE: what was wrong".
    static std::optional<ReplayLog> Parse(std::string_view text, const std::string& fileName, std::string* error);
    static std::optional<ReplayLog> Load(const std::filesystem::path& path, std::string* error);

    static std::string EncodeBase64(std::string_view bytes);
    static std::optional<std::string> DecodeBase64(std::string_view text);
};
