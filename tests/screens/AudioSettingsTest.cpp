// The audio switches: the quiet first seconds, what each combination of switches lets through,
// the music following its switch, what a save holds and what no save means.
#include <gtest/gtest.h>
#include <memory>
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/haptics/Haptics.h"
#include "platform/ui/Button.h"
#include "screens/AudioSettings.h"
#include "screens/ImageToggle.h"
#include "screens/MusicPlayer.h"
#include "screens/ScreensFixture.h"
#include "screens/SoundPlayer.h"
#include "services/AudioSettingsData.h"

namespace {

// The clip is a constant signal whose sample count is seconds times 48000, so 0.5 s gives 24,000
// samples.
AudioClipRef Clip(const char* name, float seconds) {
    return std::make_shared<AudioClip>(name, 1, std::vector<float>(static_cast<std::size_t>(seconds * 48000), 0.1f));
}

// Wires three switches into one AudioSettings, next to a sound effect with a haptic pulse and a
// looping tune. The players get no pointer to the settings, so a switch reaches them through the
// shared instance and its events.
class AudioSettingsTest : public ScreensFixture {
protected:
    AudioSettingsTest() {
        AudioEngine::Reset();
        Haptics::Reset();
        // Audio time moves only as frames are driven. The hook feeds it the unscaled frame time,
        // so playback positions can be checked exactly, without a real clock.
        driver.AddFrameHook([](float, float unscaled) { AudioEngine::AdvanceGameTime(unscaled); }, 100);
        music = Switch("Music");
        sounds = Switch("Sounds");
        haptics = Switch("Haptics");
        GameObject* go = Make("AudioSettings");
        settings = go->AddComponent<AudioSettings>();
        settings->_musicStatus = music;
        settings->_soundsStatus = sounds;
        settings->_hapticStatus = haptics;

        GameObject* fx = Make("Coin");
        source = fx->AddComponent<AudioSource>();
        effect = fx->AddComponent<SoundPlayer>();
        effect->Sound = Clip("clink", 0.5f);
        effect->Source = source;
        effect->Taptic.tapticMode = TapticMode::Light;

        GameObject* m = Make("Music");
        musicSource = m->AddComponent<AudioSource>();
        musicSource->loop = true;
        musicPlayer = m->AddComponent<MusicPlayer>();
        musicPlayer->Sound = Clip("tune", 10.0f);
        musicPlayer->Source = musicSource;
    }
    ~AudioSettingsTest() override {
        // Audio and haptics state is shared by the process, so it is cleared on the way out as
        // well as on the way in; otherwise pulses or sources would carry over to the next test.
        AudioEngine::Reset();
        Haptics::Reset();
    }

    // Builds a switch as the game has it: a button to press and a child mark that is active while
    // the switch is on.
    ImageToggle* Switch(const char* name) {
        GameObject* go = Make(name);
        GameObject* mark = Make("On", go);
        auto* t = go->AddComponent<ImageToggle>();
        t->CheckObject = mark;
        t->CheckButton = go->AddComponent<Button>();
        return t;
    }
    // The frame the save is loaded in, as at start-up.
    void Load(std::shared_ptr<SaveRecord> record) {
        // Frames run before the data arrives, so the components have started and the music is
        // already playing when the saved switches are applied.
        Frames(2);
        settings->SetData(std::move(record));
    }

    ImageToggle *music = nullptr, *sounds = nullptr, *haptics = nullptr;
    AudioSettings* settings = nullptr;
    AudioSource* source = nullptr;
    SoundPlayer* effect = nullptr;
    AudioSource* musicSource = nullptr;
    MusicPlayer* musicPlayer = nullptr;
};

}  // namespace

TEST_F(AudioSettingsTest, AnEffectOneSecondInIsSilentAndFourSecondsInIsHeard) {
    Load(nullptr);
    // Nothing is heard at 1 s, and the check after the next wait is at 4 s. The other tests wait
    // 3.1 s, which is already enough for effects to be let through.
    Seconds(1.0f);
    effect->PlaySound();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Haptics::PulseCount(), 0) << "no pulse either";
    EXPECT_FALSE(settings->AvaibleToPlaySounds);
    Seconds(3.0f);
    ASSERT_TRUE(settings->AvaibleToPlaySounds);
    effect->PlaySound();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(Haptics::PulseCount(), 1);
}

TEST_F(AudioSettingsTest, EachSwitchLetsThroughOnlyItsOwnHalfOfAnEffect) {
    struct Case {
        bool soundsOn, hapticOn, heard, felt;
    };
    // Columns are sounds on, haptics on, heard, felt. Each result follows its own switch, so the
    // mixed rows would catch one switch gating both halves.
    const Case cases[] = {{true, true, true, true},
                          {false, true, false, true},
                          {true, false, true, false},
                          {false, false, false, false}};
    Load(nullptr);
    Seconds(3.1f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sounds " << c.soundsOn << ", haptics " << c.hapticOn);
        // No frame passes between cases, so the 0.5 s clip of an earlier case would still be
        // playing and its pulse still counted. Both are cleared before the switches change.
        source->Stop();
        Haptics::Reset();
        sounds->SetStatus(c.soundsOn);
        haptics->SetStatus(c.hapticOn);
        effect->PlaySound();
        EXPECT_EQ(source->isPlaying(), c.heard);
        EXPECT_EQ(Haptics::PulseCount(), c.felt ? 1 : 0);
    }
}

TEST_F(AudioSettingsTest, TurningSoundsOffStopsAnEffectThatIsPlaying) {
    Load(nullptr);
    Seconds(3.1f);
    effect->PlaySound();
    ASSERT_TRUE(source->isPlaying());
    // Goes through the button instead of SetStatus, so the path from press to switch to the
    // stopped source is covered.
    sounds->CheckButton->Press();
    EXPECT_FALSE(sounds->Active);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSettingsTest, WithoutASourceTheEffectSaysWhereAndStillPulses) {
    Load(nullptr);
    Seconds(3.1f);
    effect->Source = nullptr;
    Log::Capture log;
    // The missing source costs only the sound: the error names the object, and PlaySound still
    // goes on to the pulse.
    effect->PlaySound();
    EXPECT_TRUE(log.Contains("Audio source not initialized on Coin"));
    EXPECT_EQ(Haptics::PulseCount(), 1);
}

TEST_F(AudioSettingsTest, ASavedMusicOffPausesTheMusicAtLoadAndTurningItOnResumesWhereItStopped) {
    // This frame and the two inside Load make the three played before the pause: 3 × 1/30 s = 0.1
    // s, and the ramp adds 0.005 s.
    Frames(1);
    EXPECT_TRUE(musicSource->isPlaying()) << "music starts at once, quiet start or not";
    Load(std::make_shared<AudioSettingsData>(false, true, true));
    EXPECT_FALSE(music->Active);
    EXPECT_TRUE(musicSource->isPaused());
    Frames(1);  // past the few milliseconds of its ramp down
    // Read one frame after the pause, because the position still moves during the ramp; taken at
    // once it would be slightly short of where the music settles.
    const float stoppedAt = musicSource->time();
    EXPECT_NEAR(stoppedAt, 0.105f, 1e-3f) << "three frames played, then the 5 ms ramp";
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(musicSource->time(), stoppedAt);
    music->CheckButton->Press();
    EXPECT_TRUE(musicSource->isPlaying());
    Frames(3);
    EXPECT_NEAR(musicSource->time(), stoppedAt + 0.1f, 1e-3f) << "resumed, not restarted";
    // Turning sounds off leaves the music alone.
    sounds->SetStatus(false);
    EXPECT_TRUE(musicSource->isPlaying());
}

TEST_F(AudioSettingsTest, WithNoSaveAllThreeAreOnAndEachListenerIsToldOnce) {
    int told = 0;
    for (ImageToggle* t : {music, sounds, haptics}) {
        // Written straight to the field, so no event fires and the switch is off when the load
        // begins. Loading nothing then has to turn it on.
        t->Active = false;
        t->OnCheck.Subscribe([&told] { ++told; });
        // An uncheck adds 100, so a total of 3 means one check from each switch and no uncheck; a
        // single stray uncheck would give 103.
        t->OnUncheck.Subscribe([&told] { told += 100; });
    }
    Load(nullptr);
    EXPECT_EQ(told, 3);
    EXPECT_TRUE(music->Active && sounds->Active && haptics->Active);
    EXPECT_TRUE(music->CheckObject->activeSelf());
    EXPECT_TRUE(musicSource->isPlaying());
}

TEST_F(AudioSettingsTest, TheRecordHoldsTheSwitchesAndLoadsThemInOrder) {
    Load(std::make_shared<AudioSettingsData>(true, false, true));
    // GetData hands back the base record type. The cast gives null for any other kind of record,
    // and the assert stops the test before that is read.
    auto record = std::dynamic_pointer_cast<AudioSettingsData>(settings->GetData());
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->MusicIsActive);
    EXPECT_FALSE(record->SoundsIsActive);
    EXPECT_TRUE(record->HapticIsActive);
    haptics->SetStatus(false);
    record = std::dynamic_pointer_cast<AudioSettingsData>(settings->GetData());
    EXPECT_FALSE(record->HapticIsActive);

    std::vector<std::string> order;
    music->OnUncheck.Subscribe([&order] { order.push_back("music"); });
    sounds->OnUncheck.Subscribe([&order] { order.push_back("sounds"); });
    haptics->OnUncheck.Subscribe([&order] { order.push_back("haptics"); });
    // Sounds and haptics are already off at this point, yet their listeners are expected to be
    // told too: loading announces every switch, changed or not.
    settings->SetData(std::make_shared<AudioSettingsData>(false, false, false));
    EXPECT_EQ(order, (std::vector<std::string>{"music", "sounds", "haptics"}));
}

TEST_F(AudioSettingsTest, ASecondSettingsObjectRemovesItself) {
    GameObject* second = Make("Second");
    second->AddComponent<AudioSettings>();
    // The duplicate is gone after one frame. The search includes inactive objects, so one that was
    // merely switched off would still be counted.
    Frames(1);
    EXPECT_EQ(AudioSettings::Instance(), settings);
    EXPECT_EQ(scene.FindObjectsOfType<AudioSettings>(true).size(), 1u);
}
