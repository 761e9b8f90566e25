// Game time: frame delta, the fixed physics step, time scale and unscaled time.
#pragma once

// Advanced by the frame driver; read through Time.
struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float time = 0;
    float unscaledTime = 0;
    float fixedTime = 0;
    float timeScale = 1;
    long long frameCount = 0;
    bool inFixedTimeStep = false;
};

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr int kTargetFrameRate = 30;

    // Inside a physics step the step's own length: time scale changes how many steps
    // run, not their length.
    static float deltaTime() { return s.inFixedTimeStep ? s.fixedDeltaTime : s.deltaTime; }
    static float unscaledDeltaTime() { return s.unscaledDeltaTime; }
    static float fixedDeltaTime() { return s.fixedDeltaTime; }
    static float time() { return s.inFixedTimeStep ? s.fixedTime : s.time; }
    static float unscaledTime() { return s.unscaledTime; }
    static float fixedTime() { return s.fixedTime; }
    static float timeScale() { return s.timeScale; }
    static long long frameCount() { return s.frameCount; }
    static bool inFixedTimeStep() { return s.inFixedTimeStep; }

    static void SetTimeScale(float scale) { s.timeScale = scale < 0 ? 0 : scale; }

    using State = TimeState;
    static State& Mutable() { return s; }
    static void Reset() { s = State{}; }

private:
    static inline TimeState s{};
};
