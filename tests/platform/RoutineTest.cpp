/*
 * Drives coroutines started on a component through a scene and a frame driver, and compares the
 * order of their side effects with an expected trace. StartRoutine runs the first step before it
 * returns; each later step needs a frame from Step or Run, so a test advances frames and then
 * reads the trace. The cases cover stopping, nesting, waits on game time, real time and
 * conditions, and routines that destroy their own object.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {
using Trace = std::vector<std::string>;

struct Runner : Component {
    Trace* trace;
    // Belongs to the component and not to one coroutine, so two Tickers on the same Runner
    // continue one numbering: v0, v1, then n2.
    int ticks = 0;
    explicit Runner(Trace* t) : trace(t) {}

    Routine Ticker(std::string label) {
        for (;;) {
            trace->push_back(label + std::to_string(ticks++));
            co_await NextFrame();
        }
    }
    Routine Inner(int frames) {
        trace->push_back("inner start");
        for (int i = 0; i < frames; ++i) co_await NextFrame();
        trace->push_back("inner end");
    }
    // Inner(2) spans two frames. Inner(0) never suspends, so it ends within the step that awaits
    // it and costs no frame.
    Routine Outer() {
        trace->push_back("outer start");
        co_await Inner(2);
        trace->push_back("outer after inner");
        co_await Inner(0);
        trace->push_back("outer end");
    }
    Routine AfterSeconds(float s) {
        co_await WaitForSeconds(s);
        trace->push_back("seconds@" + std::to_string(Time::frameCount()));
    }
    Routine AfterRealSeconds(float s) {
        co_await WaitForSecondsRealtime(s);
        trace->push_back("real@" + std::to_string(Time::frameCount()));
    }
};

// Members are built in declaration order, and each needs the ones above it: the driver takes the
// scene, the object comes from the scene and the runner from the object. Reordering them would use
// members before they exist.
struct World {
    Trace trace;  // outlives the scene
    Scene scene;
    FrameDriver driver{scene};
    GameObject* go = scene.CreateGameObject("Runner");
    Runner* runner = go->AddComponent<Runner>(&trace);
};

// Inheriting World gives each test its own scene. World stays a plain struct so that table tests
// can also build a new one per case.
struct Routines : ::testing::Test, World {};
}  // namespace

TEST_F(Routines, FirstStepRunsInsideStartAndNextFrameOncePerFrame) {
    runner->StartRoutine(runner->Ticker("t"));
    EXPECT_EQ(trace, (Trace{"t0"}));
    driver.Run(3);
    EXPECT_EQ(trace, (Trace{"t0", "t1", "t2", "t3"}));
}

TEST_F(Routines, StopRules) {
    struct Case {
        const char* name;
        std::function<void(World&, RoutineHandle)> stop;
    };
    // Every entry must have the same effect on the ticker, whether it names the routine, its
    // component, its object or a parent of that object.
    const Case cases[] = {
        {"by handle", [](World& f, RoutineHandle h) { f.runner->StopRoutine(h); }},
        {"stop all", [](World& f, RoutineHandle) { f.runner->StopAllRoutines(); }},
        {"deactivate", [](World& f, RoutineHandle) { f.go->SetActive(false); }},
        {"deactivate parent",
         [](World& f, RoutineHandle) {
             GameObject* p = f.scene.CreateGameObject("P");
             f.go->transform().SetParent(&p->transform());
             p->SetActive(false);
         }},
        {"destroy object", [](World& f, RoutineHandle) { f.scene.Destroy(f.go); }},
        {"destroy component", [](World& f, RoutineHandle) { f.scene.Destroy(f.runner); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World f;
        const RoutineHandle h = f.runner->StartRoutine(f.runner->Ticker("t"));
        // In the two destroy cases the component is gone after the run, so the raw pointer can't
        // be used. The Ref then tests false and the handle checks are skipped.
        const Ref<Runner> alive = f.runner;
        f.driver.Step(1 / 30.f);
        c.stop(f, h);
        f.driver.Run(3);
        // t0 comes from the start and t1 from the single step before the stop. The three frames
        // after it must add nothing.
        EXPECT_EQ(f.trace, (Trace{"t0", "t1"}));
        EXPECT_EQ(f.scene.routines().RunningCount(), 0u);
        if (alive) {
            EXPECT_FALSE(alive->IsRoutineRunning(h));
            alive->StopRoutine(h);  // stale handles are harmless
        }
    }
}

TEST_F(Routines, DisablingTheComponentKeepsItsRoutines) {
    runner->StartRoutine(runner->Ticker("t"));
    runner->SetEnabled(false);
    driver.Run(2);
    // t0 at the start plus one tick for each of two frames.
    EXPECT_EQ(trace.size(), 3u);
}

TEST_F(Routines, StopFromInsideItselfEndsAtItsNextWait) {
    // Captured by reference because the first step runs before StartRoutine has returned a handle.
    // By the second step the assignment is done, so the routine reads its real handle.
    RoutineHandle self;
    self = runner->StartRoutine([this, &self]() -> Routine {
        trace.push_back("a");
        co_await NextFrame();
        runner->StopRoutine(self);
        trace.push_back("b (same step continues)");
        co_await NextFrame();
        trace.push_back("never");
    });
    driver.Run(3);
    EXPECT_EQ(trace, (Trace{"a", "b (same step continues)"}));
    EXPECT_EQ(scene.routines().RunningCount(), 0u);
}

TEST_F(Routines, OneRoutineStopsAnotherDuringThePass) {
    const RoutineHandle victim = runner->StartRoutine(runner->Ticker("v"));
    // Started after the victim, so in the first frame the victim still logs v1 before this routine
    // stops it.
    runner->StartRoutine([this, victim]() -> Routine {
        co_await NextFrame();
        runner->StopRoutine(victim);
        // Starting a routine in the pass reuses the freed slot; it must not run twice.
        runner->StartRoutine(runner->Ticker("n"));
    });
    driver.Run(2);
    // n2 is logged inside StartRoutine during the first frame and n3 in the second. If the new
    // routine also ran in the pass that started it, n4 would appear.
    EXPECT_EQ(trace, (Trace{"v0", "v1", "n2", "n3"}));
}

TEST_F(Routines, DeactivatingItsOwnObjectFromInsideEndsTheRoutine) {
    runner->StartRoutine([this]() -> Routine {
        co_await NextFrame();
        go->SetActive(false);
        trace.push_back("deactivated");
        co_await NextFrame();
        trace.push_back("never");
    });
    driver.Run(3);
    EXPECT_EQ(trace, (Trace{"deactivated"}));
    // Activating the object again must not revive a routine that the deactivation ended.
    go->SetActive(true);
    driver.Run(2);
    EXPECT_EQ(trace, (Trace{"deactivated"}));
}

TEST_F(Routines, NestedRoutineResumesTheOuterWhenItEnds) {
    runner->StartRoutine(runner->Outer());
    EXPECT_EQ(trace, (Trace{"outer start", "inner start"}));
    driver.Run(2);
    // The second frame ends Inner(2), and everything after "inner start" happens in that same
    // frame: the outer resumes at once, runs Inner(0) and finishes.
    EXPECT_EQ(trace, (Trace{"outer start", "inner start", "inner end", "outer after inner", "inner start", "inner end",
                            "outer end"}));
    EXPECT_EQ(scene.routines().RunningCount(), 0u);
}

TEST_F(Routines, StoppingTheOuterDestroysTheNestedFrames) {
    // Its destructor marks the moment the nested coroutine frame is destroyed, since a local of a
    // suspended coroutine lives as long as that frame.
    struct Guard {
        Trace* t;
        ~Guard() { t->push_back("inner frame gone"); }
    };
    // Captures nothing and takes the trace as a parameter, because parameters are copied into the
    // coroutine frame while captures stay in the lambda object.
    auto inner = [](Trace* t) -> Routine {
        Guard g{t};
        for (;;) co_await NextFrame();
    };
    const RoutineHandle h = runner->StartRoutine([inner, this]() -> Routine { co_await inner(&trace); });
    driver.Run(2);
    EXPECT_TRUE(trace.empty());
    runner->StopRoutine(h);
    // No frame runs between the stop and this check, so the nested frame must be destroyed inside
    // StopRoutine itself.
    EXPECT_EQ(trace, (Trace{"inner frame gone"}));
}

TEST_F(Routines, InactiveObjectStartsNothing) {
    go->SetActive(false);
    // Must exist before the start attempt to collect the one line that the refusal logs.
    Log::Capture capture;
    const RoutineHandle h = runner->StartRoutine(runner->Ticker("t"));
    EXPECT_FALSE(h);
    // Calling Ticker only creates the routine. Its body has not run, or t0 would be here.
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(Routines, WaitForSecondsRunsOnScaledGameTime) {
    struct Case {
        float scale;
        float seconds;
        long long frame;  // frame in which it resumes at 30 frames per second
    };
    // The frame is seconds / (scale / 30): 0.4 s takes 12 frames at scale 1 but 6 at scale 2, and
    // 0.1 s at scale 0.5 takes 6. A wait of 0 still resumes in the next frame, not in the same
    // step.
    for (const Case c : {Case{1, 0.4f, 12}, Case{1, 0, 1}, Case{2, 0.4f, 6}, Case{0.5f, 0.1f, 6}}) {
        SCOPED_TRACE(c.scale);
        World f;
        Time::SetTimeScale(c.scale);
        f.runner->StartRoutine(f.runner->AfterSeconds(c.seconds));
        f.driver.Run(20);
        EXPECT_EQ(f.trace, (Trace{"seconds@" + std::to_string(c.frame)}));
    }
}

TEST_F(Routines, TimeScaleZeroHoldsGameWaitsButNotRealtimeWaits) {
    Time::SetTimeScale(0);
    runner->StartRoutine(runner->AfterSeconds(0.1f));
    runner->StartRoutine(runner->AfterRealSeconds(0.1f));
    driver.Run(30);
    // 0.1 s of real time is 3 frames at 30 per second, and the other wait has made no progress
    // after 30 frames.
    EXPECT_EQ(trace, (Trace{"real@3"}));
    EXPECT_EQ(Time::time(), 0.0f);
    Time::SetTimeScale(1);
    driver.Run(3);
    // The game wait needs its full 3 frames once time moves again, so it ends in frame 30 + 3.
    EXPECT_EQ(trace, (Trace{"real@3", "seconds@33"}));
}

TEST_F(Routines, WaitUntilAndWhileCheckOncePerFrameAfterUpdate) {
    bool open = false;
    runner->StartRoutine([&]() -> Routine {
        co_await WaitUntil([&] { return open; });
        trace.push_back("until@" + std::to_string(Time::frameCount()));
        co_await WaitWhile([&] { return open; });
        trace.push_back("while@" + std::to_string(Time::frameCount()));
        co_await WaitUntil([] { return true; });  // already true: still one frame
        trace.push_back("true@" + std::to_string(Time::frameCount()));
    });
    driver.Run(2);
    open = true;
    driver.Run(2);
    open = false;
    driver.Run(2);
    // Frames 1 and 2 find the flag false and frame 3 finds it true. WaitWhile starts in frame 3,
    // still holds in frame 4 and ends in frame 5 after the flag is cleared. The last wait starts
    // in frame 5 and is first checked in frame 6.
    EXPECT_EQ(trace, (Trace{"until@3", "while@5", "true@6"}));
}

TEST_F(Routines, FixedUpdateAndEndOfFrameWaits) {
    struct Probe : Component {
        Trace* t;
        explicit Probe(Trace* tr) : t(tr) {}
        void FixedUpdate() override { t->push_back("FixedUpdate"); }
        void Update() override { t->push_back("Update"); }
        void LateUpdate() override { t->push_back("LateUpdate"); }
    };
    go->AddComponent<Probe>(&trace);
    runner->StartRoutine([this]() -> Routine {
        for (;;) {
            co_await WaitForFixedUpdate();
            trace.push_back("after fixed");
        }
    });
    runner->StartRoutine([this]() -> Routine {
        for (;;) {
            co_await WaitForEndOfFrame();
            trace.push_back("end of frame");
        }
    });
    driver.Step(0.04f);  // two physics steps
    // The fixed wait resumes after each physics step, before the next one begins, while the
    // end-of-frame wait resumes once, after LateUpdate.
    EXPECT_EQ(trace, (Trace{"FixedUpdate", "after fixed", "FixedUpdate", "after fixed", "Update", "LateUpdate",
                            "end of frame"}));
}

TEST_F(Routines, DestroyingItsOwnObjectImmediatelyFromInsideIsSafe) {
    runner->StartRoutine([this]() -> Routine {
        co_await NextFrame();
        // The object goes away while its routine is still executing, so the coroutine frame must
        // survive until the next wait. The lambda's this is the test fixture, which keeps trace
        // and scene usable, but go and runner dangle from here on.
        scene.DestroyImmediate(go);
        trace.push_back("still running until the next wait");
        co_await NextFrame();
        trace.push_back("never");
    });
    driver.Run(3);
    EXPECT_EQ(trace, (Trace{"still running until the next wait"}));
    EXPECT_EQ(scene.ObjectCount(), 0u);
    EXPECT_EQ(scene.routines().RunningCount(), 0u);
}

TEST_F(Routines, AHandleStopsItsRoutineThroughAnyComponent) {
    auto* other = scene.CreateGameObject("Other")->AddComponent<Runner>(&trace);
    const RoutineHandle h = runner->StartRoutine(runner->Ticker("t"));
    // The handle alone identifies the routine; the component that receives the call need not be
    // the one that started it.
    other->StopRoutine(h);
    driver.Run(2);
    EXPECT_EQ(trace, (Trace{"t0"}));
}

TEST_F(Routines, NestedRoutinesEndingAtOnceDoNotDeepenTheStack) {
    int count = 0;
    auto instant = [](int* n) -> Routine {
        ++*n;
        co_return;
    };
    runner->StartRoutine([&]() -> Routine {
        // If each finished inner routine resumed the outer one through a further nested call, the
        // stack would grow with every pass and overflow long before 200000.
        for (int i = 0; i < 200000; ++i) co_await instant(&count);
        co_await NextFrame();
        for (int i = 0; i < 3; ++i) co_await instant(&count);
    });
    // All passes complete inside StartRoutine, because none of the inner routines waits for a
    // frame.
    EXPECT_EQ(count, 200000);
    driver.Step(1 / 30.f);
    EXPECT_EQ(count, 200003);
}
