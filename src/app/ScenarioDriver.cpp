/*
 * Plays the commands of a parsed script in order against a host and stops at the first one that
 * fails, with an exit code and a message. Run stores the line of each command before Execute
 * dispatches it, which is how Fail knows the position. Time passes in two ways: Step runs a real
 * frame and counts it, while a paused app only has its idle clock moved on. WalkTo steers the
 * joystick frame by frame, Tap and Touch press buttons after different checks, and Expect compares
 * a value from a freshly collected dump.
 */
#include "app/ScenarioDriver.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include "app/ScenarioDump.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ScreenCapture.h"
#include "platform/Transform.h"
#include "platform/input/FixedJoystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

// Puts the script's file name and the stored line before the text, so callers pass only the
// reason, as in "script a.txt:12: tap: no object at 'Shop'".
ScenarioResult ScenarioDriver::Fail(int code, const std::string& what) const {
    return {code, fmt::format("script {}:{}: {}", _script.fileName, _line, what)};
}

// Frames run by the driver all pass through here, which keeps the frame count and the game seconds
// in agreement. Screenshot requests are served after the frame, so the picture shows the state the
// frame ended in.
void ScenarioDriver::Step() {
    _host.StepFrame();
    ++_frames;
    _seconds += _host.FrameDelta();
    // The game's own screenshot key: drawn as the script's screenshot command would.
    for (ScreenCapture::Request& r : ScreenCapture::TakeRequests()) {
        std::string error;
        const bool ok = _host.Screenshot(r.path.string(), error);
        // A failed screenshot key is logged and told to the requester but does not end the script,
        // unlike the script's own screenshot command.
        if (!ok) Log::Notice(LogLevel::Error, error);
        if (r.done) r.done(ok, ok ? r.path.string() : error);
    }
}

void ScenarioDriver::RunFrames(long long n) {
    if (_paused) {
        // A paused app runs no frames; the time still passes for the game's clock.
        const float s = static_cast<float>(n) * _host.FrameDelta();
        // With a delta of 1/30 s, "frames 90" in a paused app adds 3 s of idle time and leaves the
        // frame count as it was.
        _idleSeconds += s;
        _host.AdvanceIdleTime(s);
        return;
    }
    for (long long i = 0; i < n; ++i) Step();
}

ScenarioResult ScenarioDriver::Run() {
    for (const ScenarioCommand& c : _script.commands) {
        // Must be set before Execute, because Fail reads it for the message.
        _line = c.line;
        // Quit counts as success: the commands after it are not played and the exit code stays 0.
        if (c.kind == ScenarioCommand::Kind::Quit) break;
        ScenarioResult r = Execute(c);
        if (r.exitCode != 0) return r;
    }
    return {};
}

ScenarioResult ScenarioDriver::Execute(const ScenarioCommand& c) {
    using K = ScenarioCommand::Kind;
    switch (c.kind) {
        case K::Wait: {
            if (_paused) {
                // A paused wait passes exactly the asked seconds, since there are no frames to
                // round up to.
                _idleSeconds += c.seconds;
                _host.AdvanceIdleTime(c.seconds);
                return {};
            }
            // At 1/30 s a frame, "wait 1" runs 30 frames and "wait 1.01" runs 31 (30.3 rounded
            // up). The slack stops a quotient just above 30 from costing an extra frame.
            const float dt = _host.FrameDelta();
            // Frames whose deltas add up to at least the asked time (a hair of slack for rounding).
            const auto n = static_cast<long long>(std::ceil(c.seconds / dt - 1e-4));
            RunFrames(n < 0 ? 0 : n);
            return {};
        }
        case K::Frames: RunFrames(c.frames); return {};
        case K::Joystick:
        case K::Release: {
            // Neither command runs a frame; a later wait or frames command gives the game time to
            // act on the new input.
            FixedJoystick* j = _host.joystick();
            if (!j) return Fail(1, "the scene has no joystick to steer");
            if (c.kind == K::Joystick) j->InjectDirection(c.direction);
            else j->InjectRelease();
            return {};
        }
        case K::WalkTo: return WalkTo(c);
        case K::Tap: {
            // A name that leads to no button is a mistake in the script (code 2), and the second
            // lookup only picks the better message. A button that refuses the press is the game's
            // doing (code 1). What is drawn over the button is not checked here; touch does that.
            Button* b = _host.FindButton(c.target);
            if (!b) {
                if (_host.FindObject(c.target)) return Fail(2, fmt::format("tap: '{}' has no button", c.target));
                return Fail(2, fmt::format("tap: no object at '{}'", c.target));
            }
            if (!b->Press())
                return Fail(1, fmt::format("tap: the button '{}' is not active or not interactable", c.target));
            return {};
        }
        case K::Touch: return Touch(c);
        case K::Key: _host.PressKey(c.key); return {};
        case K::Ad: _host.SetNextAdAnswer(c.ad); return {};
        case K::Pause:
            // The notice is sent only on a change of state, so a second pause in a row does not
            // reach the game.
            if (!_paused) {
                _paused = true;
                _host.SetApplicationPaused(true);
            }
            return {};
        case K::Resume:
            if (_paused) {
                _paused = false;
                _host.SetApplicationPaused(false);
            }
            return {};
        case K::Dump: {
            std::string error;
            if (!ScenarioDump::WriteFile(c.target, &error)) return Fail(1, "dump: " + error);
            return {};
        }
        case K::Screenshot: {
            std::string error;
            if (!_host.Screenshot(c.target, error)) return Fail(1, "screenshot: " + error);
            return {};
        }
        case K::Expect: return Expect(c);
        // Run ends at quit before calling Execute, so there is nothing left to do here.
        case K::Quit: return {};
    }
    return {};
}

namespace {

// "a.b.0.c": object keys, and array indices as numbers.
const nlohmann::json* Lookup(const nlohmann::json& root, const std::string& path) {
    // Walks down by pointer without copying, so the result points into root and is good only while
    // root lives.
    const nlohmann::json* at = &root;
    std::size_t from = 0;
    // The bound is "<=" so that an empty last part is still looked up: "a." asks for the key ""
    // inside a instead of quietly returning a itself.
    while (from <= path.size()) {
        const auto dot = path.find('.', from);
        const std::string key = path.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
        if (at->is_object()) {
            auto it = at->find(key);
            if (it == at->end()) return nullptr;
            at = &*it;
        } else if (at->is_array()) {
            std::size_t index = 0;
            const char* end = key.data() + key.size();
            auto [p, ec] = std::from_chars(key.data(), end, index);
            // The whole part must be a number within the array: "1x" leaves p short of the end,
            // "-1" does not parse as unsigned, and an index equal to the size is one too far.
            if (key.empty() || ec != std::errc() || p != end || index >= at->size()) return nullptr;
            at = &(*at)[index];
        } else {
            // A plain value has nothing below it, so a path that goes on past one finds nothing.
            return nullptr;
        }
        if (dot == std::string::npos) break;
        from = dot + 1;
    }
    return at;
}

// The tolerance holds for two plain numbers only: wanting 1000 accepts a difference of 0.001, and
// wanting 0.5 accepts 0.000001. Numbers inside arrays or objects are compared exactly, by the last
// line.
bool Matches(const nlohmann::json& got, const nlohmann::json& want) {
    if (got.is_number() && want.is_number()) {
        const double a = got.get<double>();
        const double b = want.get<double>();
        // Floats of the game read back as doubles: equal to about six digits.
        return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b));
    }
    return got == want;
}

}  // namespace

ScenarioResult ScenarioDriver::Expect(const ScenarioCommand& c) {
    // A bare word is a string: "expect test.nextAd = skipped".
    nlohmann::json want = nlohmann::json::parse(c.expected, nullptr, false);
    // Text that is not JSON is taken as a string. The words true, false and null and plain numbers
    // do parse, so to expect them as strings the script must put them in double quotes.
    if (want.is_discarded()) want = c.expected;
    // Kept in a local because got points into it, and it is still needed for the failure message.
    const nlohmann::json dump = ScenarioDump::Collect();
    const nlohmann::json* got = Lookup(dump, c.target);
    if (!got) return Fail(1, fmt::format("expect: the dump has no '{}'", c.target));
    if (!Matches(*got, want))
        return Fail(1, fmt::format("expect: {} is {}, expected {}", c.target, got->dump(), want.dump()));
    return {};
}

ScenarioResult ScenarioDriver::Touch(const ScenarioCommand& c) {
    Button* b = _host.FindButton(c.target);
    if (!b) {
        if (_host.FindObject(c.target)) return Fail(2, fmt::format("touch: '{}' has no button", c.target));
        return Fail(2, fmt::format("touch: no object at '{}'", c.target));
    }
    const Canvas* canvas = b->gameObject().GetComponentInParent<Canvas>();
    if (!canvas) return Fail(1, fmt::format("touch: '{}' is not on a canvas", c.target));
    // Checked before the hit test so that a hidden button is reported as hidden, not as covered by
    // something else.
    if (!b->isActiveAndEnabled()) return Fail(1, fmt::format("touch: the button '{}' is not shown", c.target));
    // A finger lands on whatever is drawn on top at the button's centre.
    const glm::vec2 at = b->DrawRect().center();
    // The tap must go to the button's own object. RaycastAt is asked only after a miss, to name
    // the graphic on top in the message.
    GameObject* hit = canvas->TapTargetAt(at);
    if (hit != &b->gameObject()) {
        const Graphic* top = canvas->RaycastAt(at);
        return Fail(1, fmt::format("touch: a tap on the centre of '{}' lands on '{}'", c.target,
                                   top ? top->gameObject().Path() : std::string("nothing")));
    }
    if (!b->Press()) return Fail(1, fmt::format("touch: the button '{}' is not interactable", c.target));
    return {};
}

// Steers towards the target until the player is within kArriveDistance or the time-out in game
// seconds runs out. The checks before the loop fail without touching the joystick; once walking,
// each way out releases it, so no direction stays held for the commands that follow.
ScenarioResult ScenarioDriver::WalkTo(const ScenarioCommand& c) {
    GameObject* target = _host.FindObject(c.target);
    if (!target) return Fail(2, fmt::format("walk-to: no object named '{}'", c.target));
    FixedJoystick* j = _host.joystick();
    if (!j) return Fail(1, "walk-to: the scene has no joystick to steer");
    if (!_host.PlayerPosition()) return Fail(1, "walk-to: the scene has no player");
    if (_paused) return Fail(1, "walk-to: the app is paused (resume first)");
    // A hidden joystick takes no finger: say so rather than time out.
    if (!j->isActiveAndEnabled()) return Fail(1, "walk-to: the joystick is switched off (is a panel showing?)");

    // The target may be destroyed while we walk; keep a weak handle.
    Ref<GameObject> goal(target);
    const float dt = _host.FrameDelta();
    // The default 60 s at 1/30 s a frame gives 1800 frames.
    const auto maxFrames = static_cast<long long>(std::ceil(c.seconds / dt));
    float distance = 0;
    // The limit is tested inside, after the distance, so an arrival on the very last allowed frame
    // still counts.
    for (long long i = 0;; ++i) {
        GameObject* g = goal.Get();
        // Both are looked up again on each pass, since the frame just run may have moved or
        // removed them.
        const auto player = _host.PlayerPosition();
        if (!g || !player) {
            j->InjectRelease();
            return Fail(1, fmt::format("walk-to: '{}' or the player went away while walking", c.target));
        }
        const glm::vec3 d3 = g->transform().position() - *player;
        // Height is left out: a target above or below the player is reached once the player stands
        // under or over it.
        const glm::vec2 d(d3.x, d3.z);
        distance = glm::length(d);
        if (distance <= kArriveDistance) {
            j->InjectRelease();
            // One frame so the stop reaches the game before the next line.
            Step();
            return {};
        }
        if (i >= maxFrames) break;
        // The joystick's up walks along the camera's heading: turn the world direction back by it.
        const float h = glm::radians(_host.CameraHeading());
        // The distance is above kArriveDistance here, so this never divides by zero.
        const glm::vec2 w = d / distance;
        // With a heading of 90 degrees and the target along +x, w is (1, 0) and the stick becomes
        // (0, 1), which is straight up.
        const glm::vec2 stick(w.x * std::cos(h) - w.y * std::sin(h), w.x * std::sin(h) + w.y * std::cos(h));
        j->InjectDirection(stick);
        Step();
    }
    j->InjectRelease();
    return Fail(1, fmt::format("walk-to: gave up on '{}' after {:g} s of game time, still {:.2f} units away", c.target,
                               c.seconds, distance));
}
