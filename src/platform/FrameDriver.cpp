/*
 * Advances a scene frame by frame: Step sets the clocks, runs as many fixed steps as the
 * accumulated scaled time allows, then the frame's own passes, and destroys queued objects last.
 * Hooks sit in lists sorted by order, and changes made while hooks run are held back until
 * MergePending. Time is summed in doubles and published as floats, so long runs do not lose small
 * deltas.
 */
#include "platform/FrameDriver.h"
#include <algorithm>
#include <cmath>
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {
FrameDriver* g_current = nullptr;
// Summed frame deltas are not exact; a step that is due within this margin runs now.
constexpr double kStepEpsilon = 1e-7;
}  // namespace

FrameDriver* FrameDriver::Current() { return g_current; }

FrameDriver::FrameDriver(Scene& scene) : _scene(scene) {
    // Runs for each driver constructed, so a second one also restarts the shared clock, though
    // Current() stays with the first.
    Time::Reset();
    if (!g_current) g_current = this;
}

FrameDriver::~FrameDriver() {
    if (g_current == this) g_current = nullptr;
}

template <typename Fn>
void FrameDriver::Insert(std::vector<Hook<Fn>>& list, Hook<Fn> hook) {
    // upper_bound lands after equal orders, keeping them in the order added: a new 0 among 0, 0, 5
    // goes in at index 2.
    auto at = std::upper_bound(list.begin(), list.end(), hook.order,
                               [](int order, const Hook<Fn>& h) { return order < h.order; });
    list.insert(at, std::move(hook));
}

FrameDriver::HookId FrameDriver::AddFixedHook(FixedHook hook, int order) {
    Hook<FixedHook> h{++_nextHookId, order, std::move(hook), true};
    // Inserting now could move the list's storage, and with it the hook that is running.
    if (_inPass) _pendingFixed.push_back(std::move(h));
    else Insert(_fixedHooks, std::move(h));
    return _nextHookId;
}

FrameDriver::HookId FrameDriver::AddFrameHook(FrameHook hook, int order) {
    Hook<FrameHook> h{++_nextHookId, order, std::move(hook), true};
    if (_inPass) _pendingFrame.push_back(std::move(h));
    else Insert(_frameHooks, std::move(h));
    return _nextHookId;
}

// Marks the hook dead at once, so a pass in progress skips it, but erases it when no pass runs.
// The pending lists are marked too, so a hook added and removed within one pass is never called.
void FrameDriver::RemoveHook(HookId id) {
    auto mark = [&](auto& list) {
        for (auto& h : list)
            if (h.id == id) h.live = false;
    };
    mark(_fixedHooks);
    mark(_frameHooks);
    mark(_pendingFixed);
    mark(_pendingFrame);
    _hooksDirty = true;
    if (!_inPass) MergePending();
}

void FrameDriver::MergePending() {
    // Pending hooks go in before the sweep, which then drops those already marked dead.
    for (auto& h : _pendingFixed) Insert(_fixedHooks, std::move(h));
    for (auto& h : _pendingFrame) Insert(_frameHooks, std::move(h));
    _pendingFixed.clear();
    _pendingFrame.clear();
    if (_hooksDirty) {
        std::erase_if(_fixedHooks, [](const auto& h) { return !h.live; });
        std::erase_if(_frameHooks, [](const auto& h) { return !h.live; });
        _hooksDirty = false;
    }
}

void FrameDriver::FixedStep(float dt) {
    TimeState& t = Time::Mutable();
    _fixedTime += dt;
    t.fixedTime = static_cast<float>(_fixedTime);
    t.inFixedTimeStep = true;
    _scene.routines().BeginFixedStep();
    _scene.RunFixedUpdate();
    // Covers the hook loop alone; a hook added from FixedUpdate goes straight into the list and
    // runs in this same step.
    _inPass = true;
    for (std::size_t i = 0; i < _fixedHooks.size(); ++i)
        if (_fixedHooks[i].live) _fixedHooks[i].fn(dt);
    _inPass = false;
    MergePending();
    _scene.routines().RunFixedPass();
    t.inFixedTimeStep = false;
}

void FrameDriver::Step(float frameDeltaSeconds) {
    // NaN or infinity would stay in the running sums for good, so such a frame counts as zero; a
    // one-second stall counts as 1/3 s.
    float real = std::isfinite(frameDeltaSeconds) ? frameDeltaSeconds : 0.0f;
    real = std::clamp(real, 0.0f, kMaximumDeltaTime);
    TimeState& t = Time::Mutable();
    const float scaled = real * t.timeScale;

    // The frame's clock first, as every callback of the frame reads it.
    ++t.frameCount;
    _time += scaled;
    _unscaledTime += real;
    t.deltaTime = scaled;
    t.unscaledDeltaTime = real;
    t.time = static_cast<float>(_time);
    t.unscaledTime = static_cast<float>(_unscaledTime);
    _scene.routines().BeginFrame(scaled, real);

    // Objects created since the last frame get Start before their first FixedUpdate.
    _scene.RunStart();

    const double fixedDt = t.fixedDeltaTime;
    _accumulator += scaled;
    int steps = 0;
    // With a fixed step of 0.02 and frames of 1/30 s, three frames run 1, 2 and 2 steps, the
    // remainder carrying over each time.
    while (_accumulator + kStepEpsilon >= fixedDt && steps < _maxFixedSteps) {
        _accumulator -= fixedDt;
        FixedStep(static_cast<float>(fixedDt));
        ++steps;
    }
    // Past the cap the rest of the backlog is dropped, so one long frame cannot spiral.
    if (_accumulator >= fixedDt) _accumulator = std::fmod(_accumulator, fixedDt);
    // A step run early within the epsilon leaves a tiny negative remainder.
    if (_accumulator < 0) _accumulator = 0;
    _fixedStepsLastFrame = steps;

    // Objects created during the physics steps get Start before their first Update.
    _scene.RunStart();
    _scene.RunUpdate();
    _scene.routines().RunFramePass();
    _inPass = true;
    for (std::size_t i = 0; i < _frameHooks.size(); ++i)
        if (_frameHooks[i].live) _frameHooks[i].fn(scaled, real);
    _inPass = false;
    MergePending();
    _scene.RunLateUpdate();
    _scene.routines().RunEndOfFramePass();
    _scene.FlushDestroyed();
}

void FrameDriver::Run(int frames, float frameDeltaSeconds) {
    for (int i = 0; i < frames; ++i) Step(frameDeltaSeconds);
}

void FrameDriver::RunFor(float gameSeconds, float frameDeltaSeconds) {
    // Without this, game time would not advance and the loop below would not end.
    if (frameDeltaSeconds <= 0 || Time::timeScale() <= 0) return;
    // The small margin stops rounding in the summed time from costing an extra frame; the run may
    // still overshoot by part of a frame.
    const double end = _time + gameSeconds - 1e-6;
    // A callback may pause the game; then there is no game time left to wait for.
    while (_time < end && Time::timeScale() > 0) Step(frameDeltaSeconds);
}
