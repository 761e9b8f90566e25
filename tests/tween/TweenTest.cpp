/*
 * Steps the shared tween engine by hand and checks the values written through the setters, the
 * callbacks that ran and whether the handles are still active. A test builds tweens with Tweens or
 * the DO helpers, advances them with Step or, for the fixed update type, with UpdateFixed, and
 * compares against values worked out from elapsed time. Linear easing is used in many tests so
 * that progress equals elapsed time over duration. Tweens refer to the test's local variables, so
 * these must outlive the last step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/tween/Tweens.h"

namespace {

// Every test starts from an empty engine and steps it with fixed deltas.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { Tweens::KillAll(); }
    // The test's locals are gone by now while leftover tweens still refer to them, so they are
    // killed before anything steps the engine again.
    void TearDown() override { Tweens::KillAll(); }

    // Passes dt as both the scaled and the unscaled delta. Tweens set to UpdateType::Fixed do not
    // advance here.
    static void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) TweenEngine::UpdateFrame(dt, dt);
    }
    // Captures v by reference, so v must stay alive for as long as the tween is stepped.
    static Tween FloatTween(float& v, float end, float duration) {
        return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration);
    }
};

TEST_F(TweenTest, FloatTweenReachesEndAndCompletesOnce) {
    float v = 0;
    int completes = 0, starts = 0, kills = 0;
    Tween t = FloatTween(v, 10, 1).SetEase(Ease::Linear);
    t.OnStart([&] { ++starts; }).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    // The first step both starts the tween and advances it: a quarter of the way to 10 is 2.5.
    Step(0.25f);
    EXPECT_FLOAT_EQ(v, 2.5f);
    EXPECT_EQ(starts, 1);
    Step(0.25f, 3);
    EXPECT_FLOAT_EQ(v, 10);
    EXPECT_EQ(completes, 1);
    // OnKill also runs when a tween ends by itself, because completion kills it unless auto-kill
    // is turned off.
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(t.IsActive());
    Step(0.25f, 4);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, KilledTweenAndSequenceRunNoCallback) {
    float v = 0;
    std::vector<std::string> log;
    Tween t = FloatTween(v, 1, 1)
                  .OnUpdate([&] { log.push_back("update"); })
                  .OnComplete([&] { log.push_back("complete"); })
                  .OnKill([&] { log.push_back("kill"); });
    Sequence s = Tweens::Sequence().AppendInterval(0.5f).AppendCallback([&] { log.push_back("callback"); });
    s.OnComplete([&] { log.push_back("seq complete"); });
    // Both are killed before their first step, and then not even OnKill may run, unlike after a
    // normal end.
    t.Kill();
    s.Kill();
    Step(0.25f, 8);
    EXPECT_TRUE(log.empty());
    EXPECT_FLOAT_EQ(v, 0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, KillWithCompleteJumpsToEndAndRunsOnComplete) {
    float v = 0;
    int completes = 0;
    Tween t = FloatTween(v, 4, 2).OnComplete([&] { ++completes; });
    Step(0.5f);
    // At 0.5 s of 2 s the value is still short of 4, so the jump to the end has to come from
    // Kill(true).
    t.Kill(true);
    EXPECT_FLOAT_EQ(v, 4);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CompleteRunsSequenceCallbacksInOrder) {
    std::vector<int> order;
    Sequence s = Tweens::Sequence()
                     .AppendCallback([&] { order.push_back(1); })
                     .AppendInterval(1)
                     .AppendCallback([&] { order.push_back(2); })
                     .OnComplete([&] { order.push_back(3); });
    // No step has run yet: Complete alone has to pass the callbacks at 0 s and 1 s and then
    // OnComplete, in that order.
    s.Complete();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceTimingWithIntervalsJoinsAndInserts) {
    float a = 0, b = 0, c = 0;
    std::vector<std::pair<std::string, float>> hits;
    float now = 0;
    Sequence s = Tweens::Sequence();
    s.Append(FloatTween(a, 1, 1).SetEase(Ease::Linear))      // [0, 1]
        .Join(FloatTween(b, 1, 0.5f).SetEase(Ease::Linear))  // [0, 0.5]
        .AppendInterval(0.5f)                                // gap to 1.5
        .AppendCallback([&] {
            hits.push_back({"after interval", now});
        })
        .Insert(0.25f, FloatTween(c, 2, 0.5f).SetEase(Ease::Linear))  // [0.25, 0.75]
        .InsertCallback(0.75f, [&] {
            hits.push_back({"inserted", now});
        });
    s.OnComplete([&] { hits.push_back({"complete", now}); });
    // Append and the interval make 1 + 0.5 = 1.5. The joined and inserted parts end by 0.75 and do
    // not lengthen the sequence.
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    // 0.125 is exact in binary, so the summed time lands exactly on 0.75 and 1.5, where the
    // callbacks sit.
    const float dt = 0.125f;
    auto step = [&] {
        // Advanced before the step, so a callback records the time at the end of the step that
        // triggers it.
        now += dt;
        Step(dt);
    };
    for (int i = 0; i < 4; ++i) step();  // 0.5
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    // c started at 0.25 and is half way through its 0.5 s, so it has 1 of 2.
    EXPECT_FLOAT_EQ(c, 1.0f);
    for (int i = 0; i < 4; ++i) step();  // 1.0
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(c, 2.0f);
    for (int i = 0; i < 4; ++i) step();  // 1.5
    // An assertion, because the lines below index into hits. The order follows sequence time and
    // not the order of the calls: "inserted" was added last and runs first.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].first, "inserted");
    EXPECT_FLOAT_EQ(hits[0].second, 0.75f);
    EXPECT_EQ(hits[1].first, "after interval");
    EXPECT_FLOAT_EQ(hits[1].second, 1.5f);
    EXPECT_EQ(hits[2].first, "complete");
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceChildStartsFromWhereThePreviousOneEnded) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("Mover");
    Sequence s = Tweens::Sequence();
    s.Append(DOLocalMove(go->transform(), {1, 0, 0}, 1).SetEase(Ease::Linear))
        .Append(DOLocalMove(go->transform(), {1, 2, 0}, 1).SetEase(Ease::Linear));
    // The second move must read its start when it begins. Had it read (0,0,0) at creation, x would
    // be 0.5 here and not 1.
    Step(0.5f, 3);  // 1.5: second move half way from (1,0,0)
    EXPECT_NEAR(go->transform().localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(go->transform().localPosition().y, 1.0f, 1e-5f);
}

TEST_F(TweenTest, LoopsRestartYoyoIncrementalAndEndless) {
    struct Case {
        LoopType type;
        int loops;
        float time;
        float expected;
        bool active;
    };
    // The times are multiples of the 0.125 step used below. In the incremental row two full cycles
    // give 2 and half of the third adds 0.5.
    const Case cases[] = {
        {LoopType::Restart, 3, 1.25f, 0.25f, true},    // second cycle, quarter way
        {LoopType::Restart, 3, 3.0f, 1.0f, false},     // ends on the end value
        {LoopType::Yoyo, 2, 1.25f, 0.75f, true},       // coming back
        {LoopType::Yoyo, 2, 2.0f, 0.0f, false},        // an even yoyo ends at the start
        {LoopType::Incremental, 3, 2.5f, 2.5f, true},  // each cycle adds the change again
        {LoopType::Restart, -1, 100.25f, 0.25f, true},
    };
    for (const Case& c : cases) {
        // Some rows leave their tween running, and it refers to the v of the previous pass, which
        // no longer exists.
        Tweens::KillAll();
        float v = 0;
        Tween t = FloatTween(v, 1, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        Step(0.125f, static_cast<int>(c.time / 0.125f));
        EXPECT_NEAR(v, c.expected, 1e-4f) << static_cast<int>(c.type) << " loops " << c.loops;
        EXPECT_EQ(t.IsActive(), c.active);
    }
}

TEST_F(TweenTest, SequenceLoopsRunCallbacksEveryCycle) {
    int calls = 0, completes = 0;
    Sequence s = Tweens::Sequence().AppendInterval(0.5f).AppendCallback([&] { ++calls; }).SetLoops(3);
    s.OnComplete([&] { ++completes; });
    // One second covers the cycle ends at 0.5 and 1.0, hence two calls. The third comes at 1.5
    // together with the completion, and the steps after it add nothing.
    Step(0.25f, 4);
    EXPECT_EQ(calls, 2);
    Step(0.25f, 4);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(completes, 1);
    // An endless production-style loop: callback, wait, callback.
    int fills = 0, resets = 0;
    Sequence endless = Tweens::Sequence()
                           .AppendCallback([&] { ++fills; })
                           .AppendInterval(1.1f)
                           .AppendCallback([&] { ++resets; })
                           .SetLoops(-1);
    // Cycles begin at 0, 1.1, 2.2 and 3.3, which makes four fills. They end at 1.1, 2.2 and 3.3,
    // which makes three resets, with the next end due at 4.4.
    Step(0.02f, 200);  // 4 s
    EXPECT_EQ(fills, 4);
    EXPECT_EQ(resets, 3);
    EXPECT_TRUE(endless.IsActive());
}

TEST_F(TweenTest, YoyoSequencePlaysBackwardsAndNestedSequencesFollowTheirParent) {
    float v = 0;
    int marks = 0;
    Sequence s = Tweens::Sequence()
                     .Append(FloatTween(v, 1, 1).SetEase(Ease::Linear))
                     .InsertCallback(0.5f, [&] { ++marks; })
                     .SetLoops(2, LoopType::Yoyo);
    // The step to 1.5 lands exactly on the mark at 0.5 on the way back, and that has to count as
    // one pass, not none or two.
    Step(0.25f, 6);  // 1.5: on the way back
    EXPECT_NEAR(v, 0.5f, 1e-5f);
    EXPECT_EQ(marks, 2) << "the mark is passed once each way";
    Step(0.25f, 2);
    EXPECT_NEAR(v, 0.0f, 1e-5f);
    EXPECT_FALSE(s.IsActive());

    float w = 0;
    int innerDone = 0;
    Sequence inner = Tweens::Sequence().AppendInterval(0.5f).Append(FloatTween(w, 2, 0.5f).SetEase(Ease::Linear));
    inner.OnComplete([&] { ++innerDone; });
    Sequence outer = Tweens::Sequence().AppendInterval(1).Append(inner);
    // inner lasts 0.5 + 0.5 = 1 and begins after the 1 s interval.
    EXPECT_FLOAT_EQ(outer.Duration(), 2.0f);
    Step(0.25f, 7);  // 1.75: inner at 0.75, its tween half way
    EXPECT_NEAR(w, 1.0f, 1e-5f);
    Step(0.25f);
    EXPECT_NEAR(w, 2.0f, 1e-5f);
    // The parent drives inner to its end, and inner's own OnComplete still runs, once.
    EXPECT_EQ(innerDone, 1);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenTest, EndlessSpinAddsItsAngleEveryCycle) {
    Scene scene;
    GameObject* note = scene.CreateGameObject("Note");
    // 90 degrees about the forward axis at 45 degrees per second, forever.
    Tween spin = DOLocalRotate(note->transform(), {0, 0, 90}, 45, RotateMode::FastBeyond360)
                     .SetRelative()
                     .SetSpeedBased()
                     .SetEase(Ease::Linear)
                     .SetLoops(-1, LoopType::Incremental);
    Step(0.5f, 2);
    // With SetSpeedBased the 45 is a speed, so one cycle takes 90 / 45 = 2 s. The one second
    // stepped so far has turned the note by 45 degrees.
    EXPECT_FLOAT_EQ(spin.Duration(false), 2.0f);
    EXPECT_NEAR(note->transform().right().y, std::sin(glm::radians(45.0f)), 1e-4f);
    // Two full cycles add up to 180 degrees. If each cycle began again from the first angle, the
    // note could not get past 90.
    Step(0.5f, 6);  // 4 s: 180 degrees
    EXPECT_NEAR(note->transform().right().x, -1.0f, 1e-4f);
    EXPECT_TRUE(spin.IsActive());
    spin.Kill();
    EXPECT_FALSE(spin.IsActive());
}

TEST_F(TweenTest, StartRunsAfterTheDelayAndPhysicsStepTweensUseTheFixedDelta) {
    float v = 0;
    int starts = 0;
    // The returned handle is dropped at once, and the tween keeps running without it.
    FloatTween(v, 1, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
    Step(0.25f);
    EXPECT_EQ(starts, 0);
    // The delay is used up exactly at the end of this step, and OnStart runs in the same step.
    Step(0.25f);
    EXPECT_EQ(starts, 1);
    float f = 0;
    FloatTween(f, 1, 0.2f).SetEase(Ease::Linear).SetUpdate(UpdateType::Fixed);
    Step(0.25f, 4);
    EXPECT_FLOAT_EQ(f, 0);
    // 5 * 0.02 = 0.1 s, half of the 0.2 s duration. The full second of frame steps above has left
    // f untouched.
    for (int i = 0; i < 5; ++i) TweenEngine::UpdateFixed(0.02f);
    EXPECT_NEAR(f, 0.5f, 1e-5f);
}

TEST_F(TweenTest, SequenceRestartLoopPutsChildrenBack) {
    float v = 0;
    Sequence s = Tweens::Sequence().Append(FloatTween(v, 1, 1).SetEase(Ease::Linear)).AppendInterval(1).SetLoops(2);
    // One cycle is 1 s of tween plus a 1 s interval, so v has to go from 1 back to 0 before it
    // climbs again.
    Step(0.25f, 9);  // 2.25: second cycle, child a quarter in again
    EXPECT_NEAR(v, 0.25f, 1e-5f);
    EXPECT_TRUE(s.IsActive());
}

TEST_F(TweenTest, DelayAndIntervalEndOnGameTime) {
    float v = 0;
    int done = 0;
    FloatTween(v, 1, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    Tweens::Sequence().AppendInterval(2).AppendCallback([&] { ++done; });
    // 25 * 0.02 = 0.5 s uses up just the delay. The next 25 steps then bring v to half.
    Step(0.02f, 25);
    EXPECT_NEAR(v, 0.0f, 1e-6f);
    Step(0.02f, 25);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    Step(0.02f, 49);  // 1.98 s
    EXPECT_EQ(done, 0);
    // The engine has to allow for that rounding, or the callback would slip to the 101st step.
    Step(0.02f, 1);  // 2.00 s, sum of float steps a hair short of it
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, SpeedBasedDurationComesFromDistanceAtStart) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("Walker");
    go->transform().SetPosition({0, 0, 0});
    Tween move = DOMove(go->transform(), {0, 0, 10}, 4).SetSpeedBased().SetEase(Ease::Linear);
    go->transform().SetPosition({0, 0, 2});  // moved before the first step: 8 units at 4/s
    // Half a second at 4 units per second covers 2 units, from z = 2 to z = 4. A duration fixed at
    // creation would have been 10 / 4 = 2.5 s.
    Step(0.5f);
    EXPECT_FLOAT_EQ(move.Duration(), 2.0f);
    EXPECT_NEAR(go->transform().position().z, 4.0f, 1e-4f);
    Step(0.5f, 3);
    EXPECT_NEAR(go->transform().position().z, 10.0f, 1e-4f);
    EXPECT_FALSE(move.IsActive());

    float fill = 0.25f;
    Tween f = Tweens::DOFillAmount([&] { return fill; }, [&](float x) { fill = x; }, 1.0f, 0.5f)
                  .SetSpeedBased()
                  .SetEase(Ease::Linear);
    // The distance is 0.75 at 0.5 per second, so 1.5 s. After a third of that, fill is 0.25 + 0.25
    // = 0.5.
    Step(0.5f);
    EXPECT_FLOAT_EQ(f.Duration(), 1.5f);
    EXPECT_NEAR(fill, 0.5f, 1e-5f);
}

TEST_F(TweenTest, EaseValuesFollowTheirFormulas) {
    const float pi = 3.14159265358979f;
    struct Row {
        Ease ease;
        float t;
        float expected;
    };
    // Reference curve made of four parabolas, each shifting x to its own lowest point. For x = 0.5
    // the second one applies: 0.5 - 0.5455 = -0.0455, squared and multiplied by 7.5625 gives
    // 0.0156, plus 0.75 is 0.7656.
    auto outBounce = [](float x) {
        if (x < 1 / 2.75f) return 7.5625f * x * x;
        if (x < 2 / 2.75f) {
            x -= 1.5f / 2.75f;
            return 7.5625f * x * x + 0.75f;
        }
        if (x < 2.5f / 2.75f) {
            x -= 2.25f / 2.75f;
            return 7.5625f * x * x + 0.9375f;
        }
        x -= 2.625f / 2.75f;
        return 7.5625f * x * x + 0.984375f;
    };
    // The OutBounce rows at 0.2, 0.5, 0.8 and 0.95 fall into the four branches of outBounce in
    // turn. InBounce is its mirror image: its value at 0.3 is 1 minus the out value at 0.7.
    const Row rows[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.3f, 1 - std::cos(0.3f * pi / 2)},
        {Ease::OutSine, 0.3f, std::sin(0.3f * pi / 2)},
        {Ease::InOutSine, 0.3f, -(std::cos(pi * 0.3f) - 1) / 2},
        {Ease::InQuad, 0.3f, 0.09f},
        {Ease::OutQuad, 0.3f, 0.51f},
        {Ease::InOutQuad, 0.75f, 1 - 0.25f / 2},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 4 * 0.25f * 0.25f * 0.25f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
        {Ease::InExpo, 0.0f, 0.0f},
        {Ease::OutExpo, 0.5f, 1 - std::pow(2.0f, -5.0f)},
        {Ease::OutExpo, 1.0f, 1.0f},
        {Ease::InOutExpo, 0.25f, std::pow(2.0f, -5.0f) / 2},
        {Ease::InCirc, 0.6f, 1 - std::sqrt(1 - 0.36f)},
        {Ease::OutCirc, 0.4f, std::sqrt(1 - 0.36f)},
        {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
        {Ease::OutBack, 0.5f, 1 + 2.70158f * -0.125f + 1.70158f * 0.25f},
        {Ease::OutBounce, 0.2f, outBounce(0.2f)},
        {Ease::OutBounce, 0.5f, outBounce(0.5f)},
        {Ease::OutBounce, 0.8f, outBounce(0.8f)},
        {Ease::OutBounce, 0.95f, outBounce(0.95f)},
        {Ease::InBounce, 0.3f, 1 - outBounce(0.7f)},
        {Ease::InOutBounce, 0.25f, (1 - outBounce(0.5f)) / 2},
        {Ease::InElastic, 0.5f, -std::pow(2.0f, -5.0f) * std::sin((5 - 10.75f) * 2 * pi / 3)},
        {Ease::OutElastic, 0.5f, std::pow(2.0f, -5.0f) * std::sin((5 - 0.75f) * 2 * pi / 3) + 1},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(EaseValue(r.ease, r.t), r.expected, 1e-5f) << EaseName(r.ease) << " at " << r.t;
    // Walks the enumerators by number, so the eases to be checked must lie between Linear and
    // InOutBounce without gaps. The exponential ones need their end points handled apart: 2^(10t -
    // 10) at t = 0 is about 0.001, far outside the tolerance.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const Ease ease = static_cast<Ease>(e);
        EXPECT_NEAR(EaseValue(ease, 0), 0, 1e-6f) << EaseName(ease);
        EXPECT_NEAR(EaseValue(ease, 1), 1, 1e-6f) << EaseName(ease);
    }
}

TEST_F(TweenTest, EaseNamesParse) {
    EXPECT_EQ(ParseEase("Linear"), Ease::Linear);
    EXPECT_EQ(ParseEase("OutQuad"), Ease::OutQuad);
    EXPECT_EQ(ParseEase("InExpo"), Ease::InExpo);
    EXPECT_EQ(ParseEase("OutBounce"), Ease::OutBounce);
    EXPECT_EQ(ParseEase("InOutElastic"), Ease::InOutElastic);
    // Parsing is case-sensitive, and "Unset" gives no value just as an empty name does.
    EXPECT_FALSE(ParseEase("outquad").has_value());
    EXPECT_FALSE(ParseEase("Unset").has_value());
    EXPECT_FALSE(ParseEase("").has_value());
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    float v = 0;
    FloatTween(v, 1, 1);
    // Without SetEase, half time gives 1 - 0.5 * 0.5 = 0.75, where Linear would give 0.5.
    Step(0.5f);
    EXPECT_NEAR(v, 0.75f, 1e-6f);
}

TEST_F(TweenTest, JumpArcPeaksAtJumpPowerAndLandsOnTheEnd) {
    Scene scene;
    GameObject* parent = scene.CreateGameObject("Parent");
    // The parent sits away from the origin so that mixing up local and world positions would show
    // in the checks.
    parent->transform().SetPosition({5, 5, 5});
    GameObject* item = scene.CreateGameObject("Item", &parent->transform());
    item->transform().SetLocalPosition({0, 0, 0});
    int landed = 0;
    DOLocalJump(item->transform(), {2, 0, 4}, 3, 1, 1).SetEase(Ease::Linear).OnComplete([&] { ++landed; });
    float peak = 0;
    for (int i = 0; i < 64; ++i) {
        // 1/64 is exact in binary, so step 32 (i == 31) falls exactly on half time.
        Step(1.0f / 64);
        peak = std::max(peak, item->transform().localPosition().y);
        if (i == 31) {  // half way: top of the arc, half the way across
            EXPECT_NEAR(item->transform().localPosition().y, 3.0f, 1e-4f);
            EXPECT_NEAR(item->transform().localPosition().x, 1.0f, 1e-4f);
        }
    }
    EXPECT_NEAR(peak, 3.0f, 1e-4f);
    const glm::vec3 p = item->transform().localPosition();
    // Compared without tolerance: the last step has to leave the end position itself and no
    // remainder of the arc.
    EXPECT_EQ(p, glm::vec3(2, 0, 4));
    EXPECT_EQ(landed, 1);

    // Two hops: back to the base line half way.
    item->transform().SetLocalPosition({0, 0, 0});
    DOLocalJump(item->transform(), {0, 0, 0}, 1, 2, 1).SetEase(Ease::Linear);
    // Each of the two hops takes 0.5 s, so the first peaks at 0.25 s with height 1 and touches
    // down at 0.5 s.
    Step(0.25f);
    EXPECT_NEAR(item->transform().localPosition().y, 1.0f, 1e-5f);
    Step(0.25f);
    EXPECT_NEAR(item->transform().localPosition().y, 0.0f, 1e-5f);
}

TEST_F(TweenTest, RotationTakesTheShortWayAndLookAtFacesThePoint) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("Turner");
    go->transform().SetLocalEulerAngles({0, 350, 0});
    DOLocalRotate(go->transform(), {0, 10, 0}, 1).SetEase(Ease::Linear);
    // The short way from 350 to 10 is +20 degrees and passes 0 half way. The long way, -340, would
    // be at 180 here with forward.z at -1.
    Step(0.5f);
    const glm::vec3 forward = go->transform().forward();
    EXPECT_NEAR(forward.x, 0.0f, 1e-4f);  // half of 20 degrees through 0
    EXPECT_NEAR(forward.z, 1.0f, 1e-4f);

    // The turn above is only half done and would keep writing the rotation during the next part.
    Tweens::KillAll();
    go->transform().SetLocalEulerAngles({0, 0, 0});
    Tween look =
        DOLookAt(go->transform(), {10, 0, 0}, 1).SetEase(Ease::Linear).SetAutoKill(false).SetUpdate(UpdateType::Fixed);
    Step(0.5f, 4);  // frame updates do not drive a physics-step tween
    EXPECT_NEAR(go->transform().forward().z, 1.0f, 1e-4f);
    for (int i = 0; i < 50; ++i) TweenEngine::UpdateFixed(0.02f);
    EXPECT_NEAR(go->transform().forward().x, 1.0f, 1e-4f);
    EXPECT_TRUE(look.IsActive()) << "kept for reuse";
    // Reuse: new end, start from the current facing, restart.
    look.ChangeEndValue(glm::vec3(0, 0, -10), 1, true).Restart();
    for (int i = 0; i < 50; ++i) TweenEngine::UpdateFixed(0.02f);
    EXPECT_NEAR(go->transform().forward().z, -1.0f, 1e-4f);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    float scaled = 0, unscaled = 0;
    FloatTween(scaled, 1, 1).SetEase(Ease::Linear);
    FloatTween(unscaled, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
    TweenEngine::UpdateFrame(0.0f, 0.5f);  // paused game: scaled delta 0
    EXPECT_FLOAT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
}

TEST_F(TweenTest, RelativeAndIntAndColour) {
    float v = 2;
    FloatTween(v, 3, 1).SetRelative().SetEase(Ease::Linear);
    int n = 0;
    // An int getter makes an int tween, so the setter receives rounded values.
    Tweens::To([&] { return n; }, [&](int x) { n = x; }, 10, 1.0f).SetEase(Ease::Linear);
    glm::vec4 colour(1, 0, 0, 1);
    Tweens::DOColor([&] { return colour; }, [&](const glm::vec4& c) { colour = c; }, glm::vec4(0, 0, 1, 1), 1)
        .SetEase(Ease::Linear);
    // A relative end is added to the start, so v runs from 2 to 5 and is 2 + 0.75 after a quarter.
    Step(0.25f);
    EXPECT_FLOAT_EQ(v, 2.75f);
    EXPECT_EQ(n, 2);  // 2.5 rounds to even
    EXPECT_EQ(colour, glm::vec4(0.75f, 0, 0.25f, 1));
    Step(0.75f);
    EXPECT_FLOAT_EQ(v, 5);
    EXPECT_EQ(n, 10);
}

TEST_F(TweenTest, ValueTypeFollowsTheGetterAndLargeCountsStayExact) {
    float f = 0;
    // Taking the type from the end value would make this an int tween, and 0.25 would be rounded
    // to 0.
    Tweens::To([&] { return f; }, [&](float x) { f = x; }, 1, 1.0f).SetEase(Ease::Linear);  // int literal end
    // Above 2^24 = 16777216 a float cannot hold every whole number, so a count of this size would
    // lose units if it went through one.
    long long money = 20000001;
    std::vector<long long> shown;
    Tweens::To([&] { return money; },
               [&](long long m) {
                   money = m;
                   shown.push_back(m);
               },
               20000100, 1.0f)
        .SetEase(Ease::Linear);
    Step(0.25f);
    EXPECT_FLOAT_EQ(f, 0.25f) << "a float getter makes a float tween";
    EXPECT_EQ(money, 20000026);  // 20000001 + 24.75, nearest
    Step(0.25f, 3);
    EXPECT_EQ(money, 20000100);
    EXPECT_EQ(shown.back(), 20000100);
}

TEST_F(TweenTest, HandleIsSafeAfterTheTweenEndedAndItsSlotWasReused) {
    float v = 0, w = 0;
    Tween old = FloatTween(v, 1, 0.25f);
    Step(0.25f);
    ASSERT_FALSE(old.IsActive());
    Tween fresh = FloatTween(w, 1, 1).SetEase(Ease::Linear);  // likely the same slot
    old.Kill();
    old.Complete();
    old.Pause();
    // If the ease reached the new tween, w would be about 0.03 at half time and not 0.5.
    old.SetEase(Ease::InExpo).OnComplete([] { FAIL() << "stale handle reached a live tween"; });
    EXPECT_TRUE(fresh.IsActive());
    Step(0.5f);
    EXPECT_FLOAT_EQ(w, 0.5f);
    // A default-constructed handle refers to no tween, and calls on it do nothing.
    Tween none;
    EXPECT_FALSE(none.IsActive());
    none.Kill();
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweensWithoutCallbacks) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("Coin");
    int calls = 0;
    Tween move = DOMove(go->transform(), {0, 5, 0}, 1).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    float v = 0;
    Tween linked = FloatTween(v, 1, 1).SetLink(*go).OnComplete([&] { ++calls; });
    Sequence seq = Tweens::Sequence().Append(DOScale(go->transform(), 2.0f, 1)).AppendCallback([&] { ++calls; });
    Step(0.25f);
    // OnUpdate has already counted the step above, so the check compares with this number and not
    // with zero.
    const int before = calls;
    scene.Destroy(go);
    scene.FlushDestroyed();
    Step(0.25f, 8);
    EXPECT_EQ(calls, before);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(linked.IsActive());
    EXPECT_FALSE(seq.IsActive()) << "a sequence dies with the target of a tween in it";
}

TEST_F(TweenTest, RestartOrRetargetAfterTheTargetWasDestroyedTouchesNothing) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("Bot");
    Tween turn = DOLookAt(go->transform(), {0, 0, 5}, 0.5f).SetAutoKill(false).SetUpdate(UpdateType::Fixed);
    // Paused before its first step, so turn has not begun when its target goes away, while move
    // has already finished. Both states have to survive a restart.
    turn.Pause();
    Tween move = DOLocalMove(go->transform(), {1, 0, 0}, 0.5f).SetAutoKill(false);
    Step(0.5f);  // move has started (and ended, kept)
    scene.Destroy(go);
    scene.FlushDestroyed();
    turn.ChangeEndValue(glm::vec3(1, 0, 0), 0.5f, true).Restart();
    move.Restart();
    EXPECT_FALSE(turn.IsActive());
    EXPECT_FALSE(move.IsActive());
}

TEST_F(TweenTest, KillByTargetKillsOnlyThatTargetsTweens) {
    Scene scene;
    GameObject* a = scene.CreateGameObject("A");
    GameObject* b = scene.CreateGameObject("B");
    Tween ta1 = DOMove(a->transform(), {1, 0, 0}, 1);
    Tween ta2 = DOScale(a->transform(), 2.0f, 1);
    Tween tb = DOMove(b->transform(), {1, 0, 0}, 1);
    float fill = 0;
    int image = 0;
    // The target is used as a key: the address of a plain int works as well as a transform.
    Tween tf = Tweens::DOFillAmount([&] { return fill; }, [&](float x) { fill = x; }, 1, 1).SetTarget(&image);
    // The DO helpers register the transform as target, so its address finds both tweens of a. The
    // result is the number killed.
    EXPECT_EQ(Tweens::Kill(&a->transform()), 2);
    EXPECT_FALSE(ta1.IsActive());
    EXPECT_FALSE(ta2.IsActive());
    EXPECT_TRUE(tb.IsActive());
    EXPECT_EQ(Tweens::Kill(&image), 1);
    EXPECT_FALSE(tf.IsActive());
    // tb is still running here, and a null target must not match it.
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
}

TEST_F(TweenTest, KillingAndCreatingFromCallbacksDuringAnUpdateIsSafe) {
    float a = 0, b = 0, c = 0;
    Tween second;
    Tween third;
    int thirdCompletes = 0;
    second = FloatTween(b, 1, 1);
    Sequence self = Tweens::Sequence();
    self.AppendInterval(0.25f).AppendCallback([&] {
        self.Kill();  // kills the sequence that is running this callback
        second.Kill();
        third = FloatTween(c, 1, 0.25f).OnComplete([&] { ++thirdCompletes; });
    });
    // Sits at the same 0.25 s as the callback before it, so the sequence has to notice the kill
    // between two callbacks of one step.
    self.AppendCallback([] { FAIL() << "ran after its sequence was killed"; });
    FloatTween(a, 1, 0.25f).OnComplete([&] {
        // A hundred new tweens can make the engine's storage grow while it is still walking
        // through it.
        for (int i = 0; i < 100; ++i) FloatTween(a, 2, 1);  // creation during the pass
    });
    Step(0.25f);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(second.IsActive());
    EXPECT_TRUE(third.IsActive());
    EXPECT_FLOAT_EQ(c, 0) << "a tween made during a pass starts with the next one";
    // third lasts 0.25 s, so this one step finishes it. Had it already advanced in the pass that
    // created it, c would not have been 0 above.
    Step(0.25f);
    EXPECT_EQ(thirdCompletes, 1);
}

TEST_F(TweenTest, PausePlayRestart) {
    float v = 0;
    Tween t = FloatTween(v, 1, 1).SetEase(Ease::Linear);
    Step(0.25f);
    t.Pause();
    Step(0.25f, 2);
    EXPECT_FLOAT_EQ(v, 0.25f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Step(0.25f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    // Restart writes the start value back at once, without waiting for a step.
    t.Restart();
    EXPECT_FLOAT_EQ(v, 0.0f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(v, 0.25f);
}

TEST_F(TweenTest, TweenInsideSequenceIsDrivenByTheSequenceOnly) {
    float v = 0;
    Tween child = FloatTween(v, 1, 1).SetEase(Ease::Linear);
    Sequence s = Tweens::Sequence().AppendInterval(1).Append(child);
    // The handle still works after Append, but control has passed to the sequence. Had either call
    // taken effect, v would not reach 0.5 below.
    child.Kill();   // ignored: the sequence owns it
    child.Pause();  // ignored as well
    Step(0.5f, 3);
    EXPECT_FLOAT_EQ(v, 0.5f);
    // Killing the sequence also ends the tweens it owns.
    s.Kill();
    EXPECT_FALSE(child.IsActive());
}

TEST_F(TweenTest, CapacityPreSizesAndGrowsPastIt) {
    Tweens::SetTweensCapacity(5000, 400);
    EXPECT_GE(TweenEngine::TweenerCapacity(), 5000);
    EXPECT_GE(TweenEngine::SequenceCapacity(), 400);
    // Ten more than the current capacity, so the storage has to grow at least once while earlier
    // tweens are live. The setters point into values, which therefore gets its full size up front.
    const int extra = TweenEngine::TweenerCapacity() + 10;
    std::vector<float> values(static_cast<std::size_t>(extra), 0.0f);
    for (int i = 0; i < extra; ++i) {
        float* p = &values[static_cast<std::size_t>(i)];
        Tweens::To([p] { return *p; }, [p](float x) { *p = x; }, 1.0f, 1.0f);
    }
    // An exact count is possible because SetUp left the engine empty.
    EXPECT_EQ(TweenEngine::ActiveCount(), extra);
    Step(1.0f);
    for (float v : values) ASSERT_FLOAT_EQ(v, 1.0f);
    EXPECT_EQ(TweenEngine::ActiveCount(), 0);
}

}  // namespace
