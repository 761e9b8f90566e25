// Steps a scene one frame at a time: physics steps, then the frame's passes, then the end-of-frame destroy.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

class Scene;

class FrameDriver {
public:
    using HookId = std::uint64_t;
    using FixedHook = std::function<void(float dt)>;
    using FrameHook = std::function<void(float dt, float unscaledDt)>;

    static constexpr int kDefaultMaxFixedSteps = 8;
    // A longer frame counts as this long (a stall must not make the game jump ahead).
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    // Starts game time at zero (Time is reset, time scale included).
    explicit FrameDriver(Scene& scene);
    ~FrameDriver();
    FrameDriver(const FrameDriver&) = delete;
    FrameDriver& operator=(const FrameDriver&) = delete;

    // One frame of the given real length:
    //  physics steps of Time::fixedDeltaTime() for the accumulated scaled time, each:
    //    FixedUpdate, fixed hooks by order, routines waiting for the physics step;
    //  then Start, Update, routines (frames, seconds, conditions), frame hooks by order,
    //  LateUpdate, end-of-frame routines, and the deferred destroys.
    void Step(float frameDeltaSeconds);
    // Steps whole frames of the given length (the headless default: 1/30 s).
    void Run(int frames, float frameDeltaSeconds = kHeadlessFrameDelta);
    // Steps frames until at least this much scaled game time has passed.
    void RunFor(float gameSeconds, float frameDeltaSeconds = kHeadlessFrameDelta);
    static constexpr float kHeadlessFrameDelta = 1.0f / 30.0f;

    // Lower order runs first; equal orders run in the order they were added. Hooks added
    // during a pass run from the next pass on.
    HookId AddFixedHook(FixedHook hook, int order = 0);
    HookId AddFrameHook(FrameHook hook, int order = 0);
    void RemoveHook(HookId id);

    void SetMaxFixedStepsPerFrame(int steps) { _maxFixedSteps = steps < 1 ? 1 : steps; }
    int fixedStepsLastFrame() const { return _fixedStepsLastFrame; }
    Scene& scene() const { return _scene; }

    // The driver of the running game, if any (the first one constructed).
    static FrameDriver* Current();

private:
    template <typename Fn>
    struct Hook {
        HookId id;
        int order;
        Fn fn;
        bool live;
    };
    template <typename Fn>
    static void Insert(std::vector<Hook<Fn>>& list, Hook<Fn> hook);
    void FixedStep(float dt);
    void MergePending();

    Scene& _scene;
    std::vector<Hook<FixedHook>> _fixedHooks, _pendingFixed;
    std::vector<Hook<FrameHook>> _frameHooks, _pendingFrame;
    HookId _nextHookId = 0;
    bool _inPass = false;
    bool _hooksDirty = false;
    int _maxFixedSteps = kDefaultMaxFixedSteps;
    int _fixedStepsLastFrame = 0;
    double _accumulator = 0;
    double _time = 0, _unscaledTime = 0, _fixedTime = 0;
};
