// Haptic kinds reach the device's feedback of the same name; the repeated pulse keeps its
// interval and never pulses more than once a frame; the device's switch silences everything.
#include <gtest/gtest.h>
#include "core/DebugX.h"
#include "platform/Log.h"
#include "platform/haptics/Haptics.h"
#include "screens/ScreensFixture.h"
#include "services/LongTapticModule.h"
#include "services/TapticController.h"
#include "services/TapticModule.h"

namespace {

// The haptic record and the controller's repeated pulse are reached through static calls, so both
// outlive a test. The fixture clears the record on the way in and out, which lets each test count
// pulses from zero.
class TapticTest : public ScreensFixture {
protected:
    TapticTest() { Haptics::Reset(); }
    // This body runs before the base fixture is torn down, so the repeat is stopped while the
    // scene still exists, and no running pulse carries over into the next test.
    ~TapticTest() override {
        TapticController::StopLongVibrate();
        Haptics::Reset();
    }
    static long long Pulses() { return Haptics::PulseCount(); }
};

}  // namespace

TEST_F(TapticTest, EachKindIsTheDevicesFeedbackOfTheSameNameAndNoneIsNothing) {
    const std::pair<TapticMode, const char*> table[] = {
        {TapticMode::Warning, "warning"}, {TapticMode::Failure, "failure"}, {TapticMode::Success, "success"},
        {TapticMode::Light, "light"},     {TapticMode::Medium, "medium"},   {TapticMode::Heavy, "heavy"},
        {TapticMode::Default, "default"}, {TapticMode::Vibrate, "vibrate"}, {TapticMode::Selection, "selection"},
    };
    for (const auto& [mode, name] : table) {
        // The record is read on the next line with no frame run in between, so a tap has to be
        // recorded within the call itself.
        TapticModule{mode}.Tap();
        // An assertion that ends the test, because back() on an empty record is undefined.
        ASSERT_FALSE(Haptics::Recent().empty());
        EXPECT_STREQ(HapticFeedbackName(Haptics::Recent().back().kind), name);
    }
    // Nine rows, one pulse each: a kind that pulsed twice or was dropped would shift the total
    // even if its name matched.
    EXPECT_EQ(Pulses(), 9);
    EXPECT_EQ(TapticController::GetVibrateMethod(TapticMode::None), nullptr);
    TapticModule{}.Tap();
    EXPECT_EQ(Pulses(), 9) << "a holder the scene never set does nothing";
}

TEST_F(TapticTest, ARepeatedPulseOfHalfASecondPulsesAtOnceThenTwiceASecond) {
    TapticController::StartLongVibrate(TapticMode::Light, 0.5f);
    EXPECT_EQ(Pulses(), 1) << "at once";
    // A frame is a thirtieth of a second: 14 frames make 0.467 s, just short of the interval, and
    // the fifteenth reaches 0.5 s.
    Frames(14);  // 0.467 s
    EXPECT_EQ(Pulses(), 1);
    Frames(1);  // 0.5 s
    EXPECT_EQ(Pulses(), 2);
    // 15 frames have gone, and 45 more make 60, which is 2 s. The pulses at 1.0, 1.5 and 2.0 s
    // bring the count from 2 to 5.
    Frames(45);  // 2 s
    EXPECT_EQ(Pulses(), 5) << "0, 0.5, 1.0, 1.5, 2.0";
    const auto recent = Haptics::Recent();
    // Entries 2 and 3 are the pulses at 1.0 and 1.5 s, counting the immediate one as entry 0.
    EXPECT_NEAR(recent[3].time - recent[2].time, 0.5f, 1e-4f);
    TapticController::StopLongVibrate();
    Seconds(2.0f);
    EXPECT_EQ(Pulses(), 5);
}

TEST_F(TapticTest, AnIntervalShorterThanAFramePulsesOncePerFrameAtMost) {
    // With zero or a negative interval, catching up interval by interval would never end. With
    // 0.001 s, about 33 intervals fit in one frame, yet only one pulse may come of them.
    for (const float interval : {0.0f, 0.001f, -1.0f}) {
        SCOPED_TRACE(interval);
        Haptics::Reset();
        TapticController::StartLongVibrate(TapticMode::Selection, interval);
        EXPECT_EQ(Pulses(), 1);
        Frames(10);
        // One pulse at the start and one for each of the ten frames.
        EXPECT_EQ(Pulses(), 11);
        TapticController::StopLongVibrate();
    }
}

TEST_F(TapticTest, StartingAgainReplacesTheRunningPulse) {
    TapticController::StartLongVibrate(TapticMode::Light, 0.5f);
    Frames(8);
    TapticController::StartLongVibrate(TapticMode::Heavy, 1.0f);
    // The heavy pulse began at frame 8, so frame 32 is 1.067 s into the test but only 0.8 s into
    // its own interval. The light pulse would have been due at frames 15 and 30.
    Frames(24);
    EXPECT_EQ(Pulses(), 2) << "the light one's next pulse at 0.5 s never came";
    // Now 30 frames have passed since the second start, which is the full second of the heavy
    // pulse.
    Frames(6);
    EXPECT_EQ(Pulses(), 3);
    EXPECT_EQ(Haptics::Recent().back().kind, HapticFeedback::HeavyImpact);
}

TEST_F(TapticTest, TheLongModuleStartsOnceStopsOnceAndSaysSoOtherwise) {
    Log::Capture log;
    LongTapticModule m;
    m.tapticMode = TapticMode::Medium;
    m.taptickInterval = 0.5f;
    m.StartVibrate();
    m.StartVibrate();
    EXPECT_EQ(Pulses(), 1) << "a second start does not restart";
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("already buzzing"), std::string::npos);
    Frames(16);
    EXPECT_EQ(Pulses(), 2);
    // The change gives a pulse at once, like a fresh start, and adds no log line. The next one is
    // due after 7.5 frames, so the eighth frame brings it.
    m.ChangeInterval(0.25f);
    EXPECT_EQ(Pulses(), 3) << "restarted with the new interval";
    Frames(8);
    EXPECT_EQ(Pulses(), 4);
    m.StopVibrate();
    m.StopVibrate();
    // One line from the second start and one from the second stop.
    EXPECT_EQ(log.lines().size(), 2u);
    Seconds(1.0f);
    EXPECT_EQ(Pulses(), 4);
}

TEST_F(TapticTest, WithTheDeviceSwitchedOffNothingIsFeltOrRecorded) {
    TapticController::SetTapticEnabled(false);
    TapticModule{TapticMode::Heavy}.Tap();
    // Started while the switch is off, the repeat stays alive without being recorded, so switching
    // on later is enough to hear from it without another start.
    TapticController::StartLongVibrate(TapticMode::Light, 0.1f);
    Seconds(1.0f);
    EXPECT_EQ(Pulses(), 0);
    TapticController::SetTapticEnabled(true);
    Seconds(0.1f);
    EXPECT_GE(Pulses(), 1);
}

TEST_F(TapticTest, TheControllerIsInitialisedOneFrameAfterItStarts) {
    // The flag is static and may still be set from earlier, so it is cleared before the component
    // is added.
    TapticController::IsInitialize = false;
    Make("Taptic")->AddComponent<TapticController>();
    Frames(1);
    EXPECT_FALSE(TapticController::IsInitialize);
    Frames(1);
    EXPECT_TRUE(TapticController::IsInitialize);
}

// This test does not use the fixture, so it resets the record itself at both ends.
TEST(Haptics, ARumbleTakesThePulseAndTheRecordKeepsTheLastOnes) {
    Haptics::Reset();
    int rumbles = 0;
    // The callback holds a reference to a local counter, so it has to be removed before the test
    // returns. Returning true marks the pulse as rumbled in the record.
    Haptics::SetRumble([&rumbles](float low, float high, int ms) {
        EXPECT_GT(ms, 0);
        EXPECT_LE(low, 1.0f);
        EXPECT_LE(high, 1.0f);
        ++rumbles;
        return true;
    });
    for (std::size_t i = 0; i < Haptics::kRecentCapacity + 5; ++i)
        Haptics::Play(i % 2 ? HapticFeedback::Success : HapticFeedback::Failure);
    Haptics::SetRumble(nullptr);
    Haptics::Vibrate();
    const auto recent = Haptics::Recent();
    ASSERT_EQ(recent.size(), Haptics::kRecentCapacity);
    EXPECT_EQ(recent.back().kind, HapticFeedback::Vibrate);
    EXPECT_FALSE(recent.back().rumbled) << "no controller: recorded only";
    EXPECT_TRUE(recent.front().rumbled);
    // With a capacity of 32 there are 37 plays and one vibrate, 38 in all, so the first six drop
    // out. The oldest left has i = 6, which is even and therefore a Failure.
    EXPECT_EQ(recent.front().kind, HapticFeedback::Failure) << "the oldest kept is the seventh of 38";
    EXPECT_EQ(rumbles, static_cast<int>(Haptics::kRecentCapacity) + 5);
    Haptics::Reset();
}
