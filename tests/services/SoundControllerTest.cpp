// The music layer: tracks cross-fade between the two sources in list order, an empty list plays
// nothing, snapshots move the mixer only when allowed, and nothing works before initialisation.
#include <gtest/gtest.h>
#include <memory>
#include "core/DebugX.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "screens/ScreensFixture.h"
#include "services/AudioModule.h"
#include "services/SoundController.h"

namespace {

// The samples are laid out for 48000 a second, so 0.5 seconds gives 24000 of them. The constant
// level is enough, since the tests look at playback state and volume and not at the sound.
AudioClipRef Clip(const char* name, float seconds) {
    return std::make_shared<AudioClip>(name, 1, std::vector<float>(static_cast<std::size_t>(seconds * 48000), 0.1f));
}

// A new link is made on each call, even for the same clip, so lists built in separate calls share
// clips but not link pointers.
AudioLinkRef Link(AudioClipRef clip, float volume = 1.0f) {
    return std::make_shared<AudioLink>(AudioLink{volume, std::move(clip)});
}

// Builds one object with two music sources, an effects source and the controller that drives them.
// The controller becomes ready only after a couple of frames, so most tests begin with Frames(2).
// A frame lasts 1/30 of a second: 8 frames are 0.27 s and 15 are half a second.
class SoundControllerTest : public ScreensFixture {
protected:
    SoundControllerTest() {
        // The audio engine is static, so it is reset before and after each test to keep mixer
        // gains and sources from leaking into the next.
        AudioEngine::Reset();
        // Clip playback advances through this hook. Without it the sources would stand still
        // however many frames a test runs.
        driver.AddFrameHook([](float, float unscaled) { AudioEngine::AdvanceGameTime(unscaled); }, 100);
        GameObject* go = Make("Sound");
        one = go->AddComponent<AudioSource>();
        two = go->AddComponent<AudioSource>();
        effects = go->AddComponent<AudioSource>();
        one->outputBus = two->outputBus = AudioEngine::kMusicBus;
        controller = go->AddComponent<SoundController>();
        controller->audioSource1 = one;
        controller->audioSource2 = two;
        controller->effectAudioSource = effects;
        // A volume fade of 0.25 s takes seven and a half frames, so the Frames(8) steps below just
        // complete one.
        controller->easeChangeVolume = 0.25f;
        // The three snapshots set clearly different gains, 1, 0.2 and 0, so MusicGain() alone
        // tells which one is in force.
        controller->normalSnapshot = {"normal", {{"Music", 1.0f}}};
        controller->muteSnapshot = {"mute", {{"Music", 0.2f}}};
        controller->offSnapshot = {"off", {{"Music", 0.0f}}};
    }
    ~SoundControllerTest() override { AudioEngine::Reset(); }

    static float MusicGain() {
        AudioMixer& m = AudioEngine::Mixer();
        return m.BusGain(m.BusIndex(AudioEngine::kMusicBus));
    }

    AudioSource* one = nullptr;
    AudioSource* two = nullptr;
    AudioSource* effects = nullptr;
    SoundController* controller = nullptr;
};

}  // namespace

TEST_F(SoundControllerTest, BeforeItIsInitialisedEveryStaticCallOnlySaysSo) {
    Log::Capture log;
    AudioLink link{1.0f, Clip("fx", 0.5f)};
    SoundController::SetEnabledMusic(false, 0.0f);
    SoundController::MuteAudio(0.0f);
    SoundController::NormalAudio(0.0f);
    SoundController::PlaySound(&link);
    // Four calls give four lines: an early call is reported and then ignored, without throwing or
    // being stored for later.
    ASSERT_EQ(log.lines().size(), 4u);
    for (const LogEntry& e : log.lines()) EXPECT_EQ(e.text, "SOUND CONTROLLER not initialized!");
    // The logged text is compared without colour tags, so the colouring is checked here by itself:
    // red 1, green 0 and blue 1 become FF00FF.
    EXPECT_EQ(DebugX::ColorText("SOUND CONTROLLER not initialized!", {1, 0, 1, 1}),
              "<color=#FF00FF>SOUND CONTROLLER not initialized!</color>");
    EXPECT_FALSE(SoundController::EnableMusic);
    EXPECT_FALSE(effects->isPlaying());
    EXPECT_FLOAT_EQ(MusicGain(), 1.0f);

    Frames(2);
    ASSERT_TRUE(SoundController::IsInitialized) << "one frame after its start";
    SoundController::PlaySound(&link);
    EXPECT_TRUE(effects->isPlaying());
}

TEST_F(SoundControllerTest, SnapshotsMoveTheMusicBusOnlyWhileMusicIsEnabled) {
    Frames(2);
    SoundController::MuteAudio(0.0f);
    EXPECT_FLOAT_EQ(MusicGain(), 1.0f) << "music not enabled yet: mute does nothing";
    SoundController::SetEnabledMusic(true, 0.0f);
    SoundController::MuteAudio(0.5f);
    Frames(8);
    // The fade is linear and runs 15 frames for 0.5 s. After 8 of them the gain has gone 8/15 of
    // the way from 1 to 0.2, to about 0.57.
    EXPECT_NEAR(MusicGain(), 1.0f - 0.8f * (8.0f / 15.0f), 0.01f);
    Frames(8);
    // 16 frames have passed against the 15 needed, so the gain rests exactly on the target and
    // does not overshoot.
    EXPECT_FLOAT_EQ(MusicGain(), 0.2f);
    SoundController::SetEnabledMusic(false, 0.0f);
    EXPECT_FLOAT_EQ(MusicGain(), 0.0f);
    SoundController::NormalAudio(0.0f);
    EXPECT_FLOAT_EQ(MusicGain(), 0.0f) << "music switched off stays off";
    SoundController::SetEnabledMusic(true, 0.0f);
    // Switching music on again brings the normal gain of 1, not the muted 0.2 that was in force
    // before it was switched off.
    EXPECT_FLOAT_EQ(MusicGain(), 1.0f);
}

TEST_F(SoundControllerTest, TracksCrossFadeBetweenTheTwoSourcesInListOrder) {
    Frames(2);
    // The next track comes half a second before the end: the two overlap.
    controller->playMusicDelay = -0.5f;
    const AudioClipRef a = Clip("a", 1.0f), b = Clip("b", 2.0f);
    // Clip a lasts 1 s and the delay is -0.5 s, so the second track is due 0.5 s after the first,
    // around frame 15.
    controller->SetAudioClips({Link(a, 0.8f), Link(b, 0.6f)}, {Link(b)}, false);
    EXPECT_EQ(controller->CurrentAudioSource(), one);
    EXPECT_EQ(one->clip, a);
    EXPECT_TRUE(one->isPlaying());
    Frames(8);
    EXPECT_FLOAT_EQ(one->volume(), 0.8f) << "faded to the link's volume";

    Frames(8);  // 0.53 s: the second track has begun on the other source
    EXPECT_EQ(controller->CurrentAudioSource(), two);
    EXPECT_EQ(two->clip, b);
    EXPECT_TRUE(two->isPlaying());
    EXPECT_TRUE(one->isPlaying()) << "the first fades out under the second";
    // The fade-out began only about a frame earlier, so the first source is already quieter than
    // 0.8 but still playing.
    EXPECT_LT(one->volume(), 0.8f);
    Frames(8);
    EXPECT_FLOAT_EQ(one->volume(), 0.0f);
    EXPECT_FALSE(one->isPlaying()) << "silent, then stopped";
    EXPECT_FLOAT_EQ(two->volume(), 0.6f);

    // Clip b lasts 2 s and the next change is due 1.5 s after its start, about 2 s into the test.
    // These frames bring the total to 69, or 2.3 s, well past it.
    Frames(45);  // 1.5 s more: round to the first track again, on source one
    EXPECT_EQ(controller->CurrentAudioSource(), one);
    EXPECT_EQ(one->clip, a);
    EXPECT_TRUE(one->isPlaying());
    // NumSound() reads 1 while the first entry plays: it has already moved on to the entry that
    // comes next.
    EXPECT_EQ(controller->NumSound(), 1);
}

TEST_F(SoundControllerTest, TheBonusListTakesOverAndTheSameListsDoNotRestart) {
    Frames(2);
    const AudioClipRef a = Clip("a", 5.0f), b = Clip("b", 5.0f);
    const AudioLinkList casual{Link(a)}, bonus{Link(b)};
    controller->SetAudioClips(casual, bonus, false);
    Frames(10);
    const float at = one->time();
    // These lists hold new links to the same clips. They count as equal, so the running track
    // keeps its source and position. No frame passes between the two readings, so the times can be
    // compared exactly.
    controller->SetAudioClips(AudioLinkList{Link(a)}, AudioLinkList{Link(b)}, false);
    EXPECT_EQ(controller->CurrentAudioSource(), one) << "equal lists: no switch";
    EXPECT_FLOAT_EQ(one->time(), at);
    // Changing to the bonus list starts its track on the other source, as a change of track within
    // a list does.
    controller->StartMusic(true);
    EXPECT_TRUE(controller->CurrentIsBonusLevel());
    EXPECT_EQ(controller->CurrentAudioSource(), two);
    EXPECT_EQ(two->clip, b);
}

TEST_F(SoundControllerTest, AnEmptyPlaylistPlaysNothingAndSchedulesNothing) {
    Frames(2);
    controller->SetAudioClips({}, {}, false);
    controller->SwitchMusic(true);
    controller->PlayAudioList();
    // 30 frames are a full second, long enough for a next-track timer to show itself if one had
    // been set.
    Frames(30);
    EXPECT_FALSE(one->isPlaying());
    EXPECT_FALSE(two->isPlaying());
    EXPECT_EQ(controller->NumSound(), 0);
    // A list of one missing link: nothing plays, and the next-track timer runs at most once a frame.
    controller->SetAudioClips({nullptr}, {}, false);
    Frames(5);
    EXPECT_FALSE(one->isPlaying());
    EXPECT_FALSE(two->isPlaying());
}

TEST(SoundController, ListsCompareByClipsInOrder) {
    const AudioClipRef a = Clip("a", 0.1f), b = Clip("b", 0.1f);
    // abOtherVolumes has the clips of ab at other volumes and must still count as equal, while
    // order and length do matter.
    const AudioLinkList ab{Link(a), Link(b)}, abOtherVolumes{Link(a, 0.1f), Link(b, 0.2f)}, ba{Link(b), Link(a)},
        just_a{Link(a)};
    EXPECT_TRUE(SoundController::CompareAudioLists(&ab, &abOtherVolumes));
    EXPECT_FALSE(SoundController::CompareAudioLists(&ab, &ba));
    EXPECT_FALSE(SoundController::CompareAudioLists(&ab, &just_a));
    EXPECT_FALSE(SoundController::CompareAudioLists(&ab, nullptr));
    // A null list equals nothing, not even another null, so a caller cannot take true to mean that
    // both are missing.
    EXPECT_FALSE(SoundController::CompareAudioLists(nullptr, nullptr));
}

TEST_F(SoundControllerTest, AnAudioModulePlaysItsEntryByNumberRoundTheList) {
    AudioModule module;
    module.soundSource = effects;
    // With an empty list there is no entry to wrap round to, so the call must return before it
    // picks one.
    module.Play(3);
    EXPECT_FALSE(effects->isPlaying()) << "no entries: nothing";
    const AudioClipRef a = Clip("a", 1.0f), b = Clip("b", 1.0f);
    module.sound = {Link(a, 0.5f), Link(b, 0.25f)};
    // The number wraps round the list of two: 3 and 5 leave a remainder of 1 and pick b, while 0
    // and -2 leave 0 and pick a. The volume comes from the chosen link.
    for (const auto& [index, clip, volume] : {std::tuple{0, a, 0.5f}, {3, b, 0.25f}, {-2, a, 0.5f}, {5, b, 0.25f}}) {
        module.Play(index);
        EXPECT_EQ(effects->clip, clip) << index;
        EXPECT_FLOAT_EQ(effects->volume(), volume) << index;
        EXPECT_TRUE(effects->isPlaying());
    }
    // The pitch is passed on to the source itself, the same one that Play() uses.
    module.SetPitch(1.5f);
    EXPECT_FLOAT_EQ(effects->pitch(), 1.5f);
}
