/*
 * Checks the order of work within one frame, how many fixed steps a frame gets, and what the
 * clocks read at each point. Probes, hooks and routines write to shared traces that are compared
 * whole. Time and Random are static, so tests set the scale or seed they depend on before
 * stepping, and the last part relies on that to replay a run exactly.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {
using Trace = std::vector<std::string>;

struct Probe : Component {
    Trace* t;
    explicit Probe(Trace* tr) : t(tr) {}
    void Start() override { t->push_back("Start"); }
    void FixedUpdate() override { t->push_back("FixedUpdate"); }
    void Update() override { t->push_back("Update"); }
    void LateUpdate() override { t->push_back("LateUpdate"); }
    void OnDestroy() override { t->push_back("OnDestroy"); }
};
}  // namespace

TEST(FrameDriver, OrderOfOneFrame) {
    Trace t;
    Scene scene;
    FrameDriver driver(scene);
    GameObject* go = scene.CreateGameObject("P");
    Probe* p = go->AddComponent<Probe>(&t);
    // Registered with the higher number first, so the trace shows that hooks run by number and not
    // by registration.
    driver.AddFrameHook([&](float, float) { t.push_back("frame hook 5"); }, 5);
    driver.AddFrameHook([&](float, float) { t.push_back("frame hook 1"); }, 1);
    driver.AddFixedHook([&](float dt) { t.push_back("physics " + std::to_string(dt)); }, 0);
    driver.AddFixedHook([&](float) { t.push_back("fixed tweens"); }, 10);
    // Each wait resumes at a different point. The fixed wait ends after the fixed hooks of the
    // first frame, NextFrame ends between Update and the frame hooks of the second, and the last
    // one ends after LateUpdate.
    p->StartRoutine([&]() -> Routine {
        co_await WaitForFixedUpdate();
        t.push_back("routine fixed");
        co_await NextFrame();
        t.push_back("routine frame");
        co_await WaitForEndOfFrame();
        t.push_back("routine end of frame");
        // The trace expects OnDestroy within this same Step, after the routine's last entry.
        scene.Destroy(go);
    });
    // A delta of 0.02 is exactly one fixed step, so each callback appears once per frame.
    driver.Step(0.02f);
    EXPECT_EQ(t, (Trace{"Start", "FixedUpdate", "physics 0.020000", "fixed tweens", "routine fixed", "Update",
                        "frame hook 1", "frame hook 5", "LateUpdate"}));
    t.clear();
    driver.Step(0.02f);
    EXPECT_EQ(t, (Trace{"FixedUpdate", "physics 0.020000", "fixed tweens", "Update", "routine frame", "frame hook 1",
                        "frame hook 5", "LateUpdate", "routine end of frame", "OnDestroy"}));
}

TEST(FrameDriver, FixedStepsPerFrame) {
    struct Case {
        float frameDelta;
        float timeScale;
        int frames;
        std::vector<int> steps;  // per frame
    };
    // Time left over from a frame carries into the next. For 1/30 s the running total is 1.67,
    // 3.33 and 5 steps of 0.02, giving 1, 2 and 2. A delta of 0.05 at half scale is 1.25 steps, so
    // the fourth frame makes up a second one. A delta of 0.3 would need 15 steps and gets 8.
    const Case cases[] = {
        {1 / 30.f, 1, 6, {1, 2, 2, 1, 2, 2}},  // 5 steps every 3 frames, exactly
        {0.02f, 1, 3, {1, 1, 1}},
        {0.05f, 0.5f, 4, {1, 1, 1, 2}},
        {1 / 30.f, 0, 3, {0, 0, 0}},
        {0.3f, 1, 2, {8, 8}},  // capped, the backlog dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameDelta);
        Scene scene;
        FrameDriver driver(scene);
        Time::SetTimeScale(c.timeScale);
        std::vector<int> steps;
        for (int i = 0; i < c.frames; ++i) {
            driver.Step(c.frameDelta);
            steps.push_back(driver.fixedStepsLastFrame());
        }
        EXPECT_EQ(steps, c.steps);
    }
}

TEST(FrameDriver, AdvancesTime) {
    Scene scene;
    FrameDriver driver(scene);
    Time::SetTimeScale(0.5f);
    // Thirty frames of 1/30 s make one second of real time and, at half scale, 0.5 s of game time.
    driver.Run(30);
    EXPECT_EQ(Time::frameCount(), 30);
    EXPECT_NEAR(Time::time(), 0.5f, 1e-5f);
    EXPECT_NEAR(Time::unscaledTime(), 1.0f, 1e-5f);
    EXPECT_NEAR(Time::deltaTime(), 1 / 60.f, 1e-7f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1 / 30.f, 1e-7f);
    EXPECT_NEAR(Time::fixedTime(), 0.5f, 1e-5f);
}

TEST(FrameDriver, HooksCanBeRemovedAndAddedFromInsideAHook) {
    Scene scene;
    FrameDriver driver(scene);
    std::vector<int> calls;
    FrameDriver::HookId second = 0;
    driver.AddFrameHook([&](float, float) {
        calls.push_back(1);
        // The id is assigned after this lambda is built, so it has to be captured by reference; a
        // copy would still hold 0.
        driver.RemoveHook(second);
        driver.AddFrameHook([&](float, float) { calls.push_back(3); }, 0);
    });
    second = driver.AddFrameHook([&](float, float) { calls.push_back(2); }, 1);
    driver.Step(1 / 30.f);
    // The removed hook is skipped in the same frame, and the one added during the frame does not
    // run yet, although its number 0 is not above the current one.
    EXPECT_EQ(calls, (std::vector<int>{1}));
}

namespace {
// A little world that uses every clock and the generator; its trace is the run.
std::vector<std::string> PlayHeadless(int seed) {
    struct Wanderer : Component {
        std::vector<std::string>* t;
        explicit Wanderer(std::vector<std::string>* tr) : t(tr) {}
        // Draws from the same generator as the waits below, so one step more or fewer, or another
        // order of objects, changes everything after it.
        void FixedUpdate() override { transform().Translate({Random::Range(-1.0f, 1.0f), 0, 0}); }
        Routine Wander() {
            for (int i = 0; i < 5; ++i) {
                // Five waits of at most 0.5 s fit in the 3 s run even when each is rounded up to a
                // frame, so three wanderers leave 15 entries.
                co_await WaitForSeconds(Random::Range(0.1f, 0.5f));
                t->push_back(std::to_string(Time::frameCount()) + ":" + std::to_string(transform().position().x));
            }
        }
    };
    std::vector<std::string> trace;
    Scene scene;
    FrameDriver driver(scene);
    // Seeded before any wanderer starts, since starting a routine already draws its first wait.
    Random::InitState(seed);
    for (int i = 0; i < 3; ++i) {
        auto* w = scene.CreateGameObject("W")->AddComponent<Wanderer>(&trace);
        w->StartRoutine(w->Wander());
    }
    driver.RunFor(3.0f);
    return trace;
}
}  // namespace

TEST(FrameDriver, HeadlessRunIsDeterministic) {
    const auto first = PlayHeadless(11);
    EXPECT_EQ(first.size(), 15u);
    // The trace includes frame counts, so equality also requires the static clock to begin again
    // with each run.
    EXPECT_EQ(PlayHeadless(11), first);
    EXPECT_NE(PlayHeadless(12), first);
}

TEST(FrameDriver, TimeReadInsideAPhysicsStepIsTheStepsTime) {
    struct Reader : Component {
        std::vector<float> fixedDeltas, fixedTimes;
        std::vector<bool> inStep;
        // Samples the clocks inside the step, where deltaTime must be the fixed step and time must
        // move on with each step of the frame.
        void FixedUpdate() override {
            fixedDeltas.push_back(Time::deltaTime());
            fixedTimes.push_back(Time::time());
            inStep.push_back(Time::inFixedTimeStep());
        }
        void Update() override { inStep.push_back(Time::inFixedTimeStep()); }
    };
    Scene scene;
    FrameDriver driver(scene);
    auto* r = scene.CreateGameObject("R")->AddComponent<Reader>();
    Time::SetTimeScale(2);
    driver.Step(0.02f);  // 0.04 s of game time: two steps of 0.02
    EXPECT_EQ(r->fixedDeltas, (std::vector<float>{0.02f, 0.02f}));
    ASSERT_EQ(r->fixedTimes.size(), 2u);
    EXPECT_NEAR(r->fixedTimes[0], 0.02f, 1e-6f);
    EXPECT_NEAR(r->fixedTimes[1], 0.04f, 1e-6f);
    // Two steps and then Update: the flag has to be cleared before the frame's own callbacks run.
    EXPECT_EQ(r->inStep, (std::vector<bool>{true, true, false}));
    EXPECT_NEAR(Time::deltaTime(), 0.04f, 1e-6f);
}
