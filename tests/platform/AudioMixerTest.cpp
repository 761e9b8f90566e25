// The mixer: voices end, loop, pause and give way; snapshots fade buses on time; the limiter
// keeps a crowd of voices under full scale and leaves a lone one alone; WAV files as written.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>
#include "platform/audio/AudioMixer.h"
#include "platform/audio/WavWriter.h"

namespace {

constexpr int kRate = AudioMixer::kSampleRate;

// With every sample at the same value, an output sample shows the applied gain directly, whatever
// the position in the clip.
AudioClipRef Constant(const char* name, float value, float seconds, int channels = 1) {
    const int frames = static_cast<int>(seconds * kRate);
    return std::make_shared<AudioClip>(name, channels,
                                       std::vector<float>(static_cast<std::size_t>(frames * channels), value));
}

// The buffer is interleaved stereo: frame i has its left sample at 2 * i and its right one at 2 *
// i + 1.
std::vector<float> Mix(AudioMixer& m, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    m.Mix(out.data(), frames);
    return out;
}

}  // namespace

TEST(AudioMixer, AOneShotEndsWithItsClipALoopGoesOnAndAPauseHoldsItsPlace) {
    // A null buffer advances the voices without producing sound. Both ways must keep the same
    // time, so each check runs under both.
    for (const bool heard : {true, false}) {
        SCOPED_TRACE(heard ? "mixed" : "advanced only");
        AudioMixer m;
        const AudioVoiceId shot = m.Play(Constant("shot", 0.25f, 0.5f), {});
        const AudioVoiceId loop = m.Play(Constant("loop", 0.25f, 0.3f), {.loop = true});
        auto run = [&](int frames) {
            if (heard) Mix(m, frames);
            else m.Mix(nullptr, frames);
        };
        // The clip lasts kRate / 2 frames. One frame short of that the voice is still active, and
        // one more frame ends it.
        run(kRate / 2 - 1);
        EXPECT_TRUE(m.IsActive(shot));
        run(1);
        EXPECT_FALSE(m.IsActive(shot)) << "half a second of clip is half a second of play";
        EXPECT_TRUE(m.IsActive(loop));
        // After 0.5 s a 0.3 s loop has wrapped once and stands at 0.2.
        EXPECT_NEAR(m.Position(loop), 0.2f, 1e-4f);

        m.SetPaused(loop, true);
        run(kRate);  // the short ramp down, then nothing moves
        // Read after the first run because the ramp down still moves the position a little; only
        // from here on must it stand still.
        const float held = m.Position(loop);
        run(kRate);
        EXPECT_FLOAT_EQ(m.Position(loop), held);
        EXPECT_TRUE(m.IsPaused(loop));
        m.SetPaused(loop, false);
        run(kRate / 10);
        // The position wraps at the clip's 0.3 s: a hold at 0.205 would carry on to 0.305 and read
        // as 0.005.
        EXPECT_NEAR(m.Position(loop), std::fmod(held + 0.1f, 0.3f), 1e-4f);

        m.Stop(loop);
        EXPECT_FALSE(m.IsActive(loop)) << "stopped is stopped at once for the game";
        EXPECT_EQ(m.ActiveVoiceCount(), 0);
    }
}

TEST(AudioMixer, ALoneQuietVoiceComesOutAsItIsPannedAndScaled) {
    AudioMixer m;
    m.Play(Constant("c", 0.5f, 1.0f), {.volume = 0.4f, .pan = 0.5f});
    const std::vector<float> out = Mix(m, 1000);
    // Right at full, left at half: a balance, not a fade of both.
    EXPECT_FLOAT_EQ(out[2 * 500], 0.5f * 0.4f * 0.5f);
    // 0.5 * 0.4 gives 0.2 on the right, and the pan halves the left to 0.1.
    EXPECT_FLOAT_EQ(out[2 * 500 + 1], 0.5f * 0.4f);
    EXPECT_EQ(m.TakeMeter().leastLimiterGain, 1.0f);
}

TEST(AudioMixer, ThirtyTwoCoinsAtOnceStayUnderTheLimiterNeverClipping) {
    AudioMixer m;
    // Full-scale square waves, all in phase: 32 times full scale before the limiter.
    std::vector<float> square(static_cast<std::size_t>(kRate / 4));
    // The sign flips every 50 samples, so the wave sits at full scale throughout and the voices
    // add up without cancelling.
    for (std::size_t i = 0; i < square.size(); ++i) square[i] = (i / 50) % 2 ? 1.0f : -1.0f;
    auto clip = std::make_shared<AudioClip>("square", 1, square);
    const int effects = m.AddBus("Effects");
    for (int v = 0; v < 32; ++v) m.Play(clip, {.bus = effects});
    float peak = 0;
    for (int block = 0; block < 10; ++block)
        for (float s : Mix(m, 1024)) peak = std::max(peak, std::fabs(s));
    // Taken once after all blocks, so the reading covers the whole run and not just the last
    // block.
    const AudioMixer::Meter meter = m.TakeMeter();
    EXPECT_LE(peak, m.limiterThreshold + 1e-6f);
    EXPECT_GT(peak, 0.8f) << "limited, not silenced";
    EXPECT_EQ(meter.clippedSamples, 0);
    // Bringing 32 times full scale down to full scale takes a gain of 1/32, about 0.031, which is
    // below the bound of 1/30, about 0.033.
    EXPECT_LT(meter.leastLimiterGain, 1.0f / 30.0f);
    // Once the crowd is gone the gain comes back up (release of 0.2 s).
    m.StopAll();
    m.Play(Constant("quiet", 0.1f, 2.0f), {});
    // One second is five times the release, enough for the gain to return to within the tolerance.
    Mix(m, kRate);
    const std::vector<float> out = Mix(m, 10);
    EXPECT_NEAR(out[0], 0.1f, 1e-3f);
}

TEST(AudioMixer, ASnapshotFadesItsBusesOverItsTimeAndLeavesTheOthers) {
    for (const bool heard : {true, false}) {
        SCOPED_TRACE(heard ? "mixed" : "advanced only");
        AudioMixer m;
        const int music = m.AddBus("Music");
        const int effects = m.AddBus("Effects");
        // Adding a name that exists returns the same bus, so callers need not check first.
        EXPECT_EQ(m.AddBus("Music"), music);
        const AudioMixerSnapshot off{"off", {{"Music", 0.0f}}};
        m.TransitionTo(off, 0.5f);
        EXPECT_EQ(m.CurrentSnapshot(), "off");
        auto run = [&](int frames) {
            if (heard) Mix(m, frames);
            else m.Mix(nullptr, frames);
        };
        run(kRate / 4);
        // Half of the 0.5 s fade from 1 to 0 has passed, so a straight ramp stands at 0.5.
        EXPECT_NEAR(m.BusGain(music), 0.5f, 1e-4f);
        run(kRate / 4);
        EXPECT_FLOAT_EQ(m.BusGain(music), 0.0f);
        EXPECT_FLOAT_EQ(m.BusGain(effects), 1.0f);
        // Back to normal at once: the fade starts from wherever the bus stands.
        m.TransitionTo({"normal", {{"Music", 1.0f}}}, 0.0f);
        // No frames are mixed in between: a transition of zero seconds has to take effect inside
        // the call.
        EXPECT_FLOAT_EQ(m.BusGain(music), 1.0f);
    }
}

TEST(AudioMixer, AMutedBusIsSilentWhileItsNeighbourPlays) {
    AudioMixer m;
    const int music = m.AddBus("Music");
    const int effects = m.AddBus("Effects");
    m.SetBusGain(music, 0.0f);
    m.Play(Constant("m", 0.3f, 1.0f), {.bus = music});
    EXPECT_EQ(Mix(m, 100)[100], 0.0f);
    m.Play(Constant("e", 0.2f, 1.0f), {.bus = effects});
    // Both voices are playing now. The result is exactly 0.2, so nothing of the 0.3 on the muted
    // bus leaks in.
    EXPECT_FLOAT_EQ(Mix(m, 100)[100], 0.2f);
}

TEST(AudioMixer, WhenEveryVoiceIsBusyTheOneShotNearestItsEndGivesWay) {
    AudioMixer m;
    std::vector<AudioVoiceId> shots;
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i) {
        shots.push_back(m.Play(Constant("shot", 0.0f, 1.0f), {}));
        // Advancing after each start staggers the voices by 10 frames, so exactly one of them is
        // nearest its end. Started together, they would tie and the check on the first would prove
        // nothing.
        m.Mix(nullptr, 10);  // the first one has run longest
    }
    const AudioVoiceId late = m.Play(Constant("late", 0.0f, 1.0f), {});
    EXPECT_TRUE(static_cast<bool>(late));
    EXPECT_FALSE(m.IsActive(shots.front()));
    for (std::size_t i = 1; i < shots.size(); ++i) EXPECT_TRUE(m.IsActive(shots[i]));

    AudioMixer loops;
    // With every voice looping there is none that may be cut, so the next Play must return an id
    // that converts to false.
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i) loops.Play(Constant("loop", 0.0f, 1.0f), {.loop = true});
    EXPECT_FALSE(static_cast<bool>(loops.Play(Constant("more", 0.0f, 1.0f), {}))) << "loops are never cut";
}

TEST(AudioMixer, AFadeInRisesFromSilence) {
    AudioMixer m;
    m.Play(Constant("music", 1.0f, 3.0f), {.fadeInSeconds = 1.5f});
    // After 1/30 s a straight 1.5 s ramp would already be at 0.022, or about 728 steps of 16 bits.
    // The bound of half a step therefore needs a curve that starts far more gently.
    const std::vector<float> first = Mix(m, kRate / 30);
    // The first frame of a game at 30 fps is below a 16-bit step.
    for (float s : first) EXPECT_LT(std::fabs(s) * 32767.0f, 0.5f);
    Mix(m, kRate * 2);
    // The fade is over and the 3 s clip is still playing. A constant 1.0 is above the limiter
    // threshold, so the output settles at that threshold.
    EXPECT_NEAR(Mix(m, 1)[0], m.limiterThreshold, 1e-3f);
}

TEST(WavWriter, WritesAStereo16BitHeaderAndRoundedClampedSamples) {
    const std::string path = ::testing::TempDir() + "/wav_writer_test.wav";
    WavWriter w;
    std::string error;
    ASSERT_TRUE(w.Open(path, 48000, error)) << error;
    // Three stereo frames; the last two values are out of range to exercise the clamping.
    const float samples[] = {0.0f, 1.0f, -1.0f, 0.5f, 2.0f, -3.0f};
    ASSERT_TRUE(w.Write(samples, 3));
    ASSERT_TRUE(w.Close());
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this line from being parsed as a
    // function declaration.
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The header takes 44 bytes, and 3 frames of 2 channels at 2 bytes each add 12.
    ASSERT_EQ(b.size(), 44u + 12u);
    // WAV numbers are little-endian. The top byte is made unsigned first so that shifting it by 24
    // cannot run into the sign bit of an int.
    auto u32 = [&](std::size_t at) {
        return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<unsigned>(b[at + 3]) << 24);
    };
    auto s16 = [&](std::size_t at) { return static_cast<int16_t>(b[at] | (b[at + 1] << 8)); };
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 56 - 8 = 48.
    EXPECT_EQ(u32(4), 36u + 12u);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(b[22], 2);         // channels
    EXPECT_EQ(u32(24), 48000u);  // rate
    EXPECT_EQ(b[34], 16);        // bits
    EXPECT_EQ(u32(40), 12u);     // data bytes
    // The scale is 32767 both ways, so -1 gives -32767 and not -32768. A sample of 0.5 gives
    // 16383.5, which rounds to 16384.
    const int expected[] = {0, 32767, -32767, 16384, 32767, -32767};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s16(44 + 2 * static_cast<std::size_t>(i)), expected[i]) << i;

    WavWriter bad;
    EXPECT_FALSE(bad.Open("/nonexistent-dir/x.wav", 48000, error));
    EXPECT_NE(error.find("/nonexistent-dir/x.wav"), std::string::npos);
    std::remove(path.c_str());
}
