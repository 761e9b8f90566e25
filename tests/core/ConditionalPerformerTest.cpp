/*
 * Exercises a gate that counts blocking scene objects: an add that leaves one blocker fires the
 * stop action, and a removal that leaves none runs the allow action after a delay, two seconds
 * unless the constructor is given another. The tests add and remove blockers, move game time on by
 * hand through Wait, and compare the two counters and the captured log lines. The tween engine
 * that carries the delay is global, so it is cleared before and after each test to keep a pending
 * allow from reaching the next one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "core/ConditionalPerformer.h"
#include "core/DebugScreensHelper.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/tween/Tweens.h"

namespace {

// A gate labelled "Gate" with counted actions; blockers are plain scene objects.
class ConditionalPerformerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tweens::KillAll();
        screen = scene.CreateGameObject("UpgradeScreen");
        rain = scene.CreateGameObject("CashRain");
        gate.Init([this] { ++allows; }, [this] { ++stops; }, "Gate");
    }
    void TearDown() override { Tweens::KillAll(); }

    // Quarter-second frames keep game time exact.
    static void Wait(float seconds) {
        // The frame count is truncated, so pass multiples of 0.25: 1.75 gives 7 frames, but 0.3
        // would give 1 and fall short.
        for (int i = 0; i < static_cast<int>(seconds / 0.25f); ++i) TweenEngine::UpdateFrame(0.25f, 0.25f);
    }
    // The count is the number of blockers left after the change, so a removal that empties the
    // gate logs 0. The spacing has to match the gate's output exactly.
    static std::string Line(int count, const std::string& blocker) {
        return "ConditionalPerformer::  Gate      " + std::to_string(count) + "       " + blocker;
    }

    // Declared before the gate, so the gate is destroyed first, while the scene its blockers came
    // from still exists.
    Scene scene;
    GameObject* screen = nullptr;
    GameObject* rain = nullptr;
    ConditionalPerformer gate;
    int allows = 0;
    int stops = 0;
};

TEST_F(ConditionalPerformerTest, RemovingANonBlockerWhileFreeStillSchedulesAnAllow) {
    Log::Capture log;
    // The screen was never added, yet the count after the call is zero, and that alone starts the
    // delay.
    gate.RemoveCondition(*screen);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{Line(0, "UpgradeScreen")}));
    Wait(1.75f);
    EXPECT_EQ(allows, 0);
    Wait(0.25f);
    EXPECT_EQ(allows, 1);
    EXPECT_EQ(stops, 0);
}

TEST_F(ConditionalPerformerTest, AddingTheSameObjectTwiceKeepsOneEntryAndStopsAgain) {
    Log::Capture log;
    gate.AddCondition(*screen);
    gate.AddCondition(*screen);
    EXPECT_EQ(gate.ConditionsNames(), (std::vector<std::string>{"UpgradeScreen"}));
    // The stop depends on the count being 1 after an add, not on a change from 0 to 1, so the
    // repeated add fires it again.
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{Line(1, "UpgradeScreen"), Line(1, "UpgradeScreen")}));
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
}

TEST_F(ConditionalPerformerTest, StaysBlockedUntilTheLastBlockerLeaves) {
    Log::Capture log;
    gate.AddCondition(*screen);
    gate.AddCondition(*rain);
    gate.RemoveCondition(*screen);
    EXPECT_EQ(stops, 1) << "only the first blocker stops";
    EXPECT_TRUE(gate.IsBlocked());
    EXPECT_FALSE(gate.IsAllowPending());
    // Longer than the two-second delay, so an allow wrongly started by the first removal would
    // show up here.
    Wait(3);
    EXPECT_EQ(allows, 0);
    gate.RemoveCondition(*rain);
    EXPECT_TRUE(gate.IsAllowPending());
    Wait(1.75f);
    EXPECT_EQ(allows, 0);
    Wait(0.25f);
    EXPECT_EQ(allows, 1);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{Line(1, "UpgradeScreen"), Line(2, "CashRain"),
                                                     Line(1, "UpgradeScreen"), Line(0, "CashRain")}));
}

TEST_F(ConditionalPerformerTest, ABlockerArrivingWithinTheDelayCancelsTheAllow) {
    gate.AddCondition(*screen);
    gate.RemoveCondition(*screen);
    Wait(1);
    gate.AddCondition(*rain);
    EXPECT_EQ(stops, 2) << "the count is 1 again";
    // The first allow was due one second into this wait; five seconds show that it was dropped,
    // not postponed.
    Wait(5);
    EXPECT_EQ(allows, 0);
    EXPECT_FALSE(gate.IsAllowPending());
}

TEST_F(ConditionalPerformerTest, TheAllowMayAddABlockerFromInsideItsOwnCallback) {
    ConditionalPerformer reentrant;
    int allowed = 0;
    reentrant.Init(
        [&] {
            ++allowed;
            reentrant.AddCondition(*screen);  // kills the sequence running this very callback
        },
        nullptr, "");
    reentrant.RemoveCondition(*rain);
    Wait(2);
    EXPECT_EQ(allowed, 1);
    EXPECT_TRUE(reentrant.IsBlocked());
    // Twice the delay again: the blocker added in the callback holds, and the finished sequence
    // does not run a second time.
    Wait(4);
    EXPECT_EQ(allowed, 1);
}

TEST_F(ConditionalPerformerTest, AnEmptyLabelLogsNothingAndOwnDelayIsUsed) {
    ConditionalPerformer quiet(0.5f);
    int allowed = 0;
    quiet.Init([&] { ++allowed; }, nullptr, "");
    Log::Capture log;
    quiet.AddCondition(*screen);
    quiet.RemoveCondition(*screen);
    EXPECT_TRUE(log.lines().empty());
    Wait(0.5f);
    EXPECT_EQ(allowed, 1);
}

TEST_F(ConditionalPerformerTest, DestroyedBlockerAndGateStaySafe) {
    gate.AddCondition(*screen);
    gate.AddCondition(*rain);
    scene.Destroy(rain);
    scene.FlushDestroyed();
    // Destroying a blocker does not take it out of the gate: its entry stays and is reported as
    // "null".
    EXPECT_EQ(gate.ConditionsNames(), (std::vector<std::string>{"UpgradeScreen", "null"}));

    // The list is shared by the whole process and keeps a slot for gates of earlier tests, so
    // sizes are compared with this starting value.
    const std::size_t before = DebugScreensHelper::conditionObject().size();
    int allowed = 0;
    {
        auto temp = std::make_unique<ConditionalPerformer>();
        temp->Init([&] { ++allowed; }, nullptr, "");
        ASSERT_EQ(DebugScreensHelper::conditionObject().size(), before + 1);
        EXPECT_EQ(DebugScreensHelper::conditionObject().back(), temp.get());
        temp->RemoveCondition(*screen);  // an allow is pending when the gate goes
    }
    EXPECT_EQ(DebugScreensHelper::conditionObject().size(), before + 1) << "only ever appended to";
    // The destroyed gate leaves a null in its slot, so readers of the list must expect empty
    // entries.
    EXPECT_EQ(DebugScreensHelper::conditionObject().back(), nullptr);
    // Runs past the moment the pending allow was due. The counter lives outside the inner block,
    // so a late callback would be seen as a wrong count.
    Wait(3);
    EXPECT_EQ(allowed, 0);
}

}  // namespace
