// Our small mixer: a pool of voices playing clips into buses, bus gains moved by snapshots over
// time, and a limiter on the sum so a shower of coins never clips.
#pragma once
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerSnapshot.h"

// Names one playing voice; stale (and harmless) once the voice ended or was taken over.
struct AudioVoiceId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const AudioVoiceId&) const = default;
};

struct AudioPlayParams {
    int bus = 0;
    float volume = 1.0f;
    // Playback speed: 2 is an octave up.
    float pitch = 1.0f;
    // -1 left, 0 centre, 1 right.
    float pan = 0.0f;
    bool loop = false;
    // Seconds of a soft (cubic) rise on play and on every resume.
    float fadeInSeconds = 0.0f;
};

// Every public call may come from the game thread while the audio thread mixes: each takes the
// mixer's lock for a moment. Mixing allocates nothing.
class AudioMixer {
public:
    static constexpr int kMaxVoices = 64;
    static constexpr int kMaxBuses = 8;
    static constexpr int kBlockFrames = 256;
    static constexpr int kSampleRate = AudioClip::kSampleRate;
    // Stop and pause ramp down over this many frames (5 ms) instead of clicking.
    static constexpr int kReleaseFrames = 240;

    AudioMixer();

    // Bus 0 is "Master"; every other bus feeds it. Adding a name twice gives the same bus;
    // past kMaxBuses the master bus is returned.
    int AddBus(const std::string& name);
    // -1 for a name that is no bus.
    int BusIndex(const std::string& name) const;
    std::string BusName(int bus) const;
    int BusCount() const;
    void SetBusGain(int bus, float gain);
    // The gain now (mid-fade values included).
    float BusGain(int bus) const;
    // Fades every bus the snapshot names to its gain over `seconds`, each from where it stands.
    void TransitionTo(const AudioMixerSnapshot& snapshot, float seconds);
    std::string CurrentSnapshot() const;

    // The clip must be rendered when the mix makes sound (unrendered clips play silent).
    // When every voice is busy the one-shot furthest through its clip gives way; empty id when
    // only loops are playing.
    AudioVoiceId Play(AudioClipRef clip, const AudioPlayParams& params);
    void Stop(AudioVoiceId id);
    void SetPaused(AudioVoiceId id, bool paused);
    void SetVolume(AudioVoiceId id, float volume);
    void SetPitch(AudioVoiceId id, float pitch);
    // Playing or paused.
    bool IsActive(AudioVoiceId id) const;
    bool IsPaused(AudioVoiceId id) const;
    // Seconds into the clip.
    float Position(AudioVoiceId id) const;
    void StopAll();

    // Mixes `frames` stereo frames into `out` (interleaved, overwritten). With a null `out`
    // the voices, fades and limiter only move on, as if heard: a silent run keeps the same time.
    void Mix(float* out, int frames);

    float limiterThreshold = 0.89f;  // about -1 dBFS
    float limiterReleaseSeconds = 0.2f;

    struct VoiceInfo {
        std::string clip;
        std::string bus;
        bool paused = false;
        bool loop = false;
        float volume = 0.0f;
    };
    std::vector<VoiceInfo> Voices() const;
    int ActiveVoiceCount() const;

    // What came out since the last call: the highest sample after the limiter, the least gain
    // the limiter applied (1 = never acted), samples beyond full scale (0 unless broken).
    struct Meter {
        float peak = 0.0f;
        float leastLimiterGain = 1.0f;
        long long clippedSamples = 0;
        long long framesMixed = 0;
    };
    Meter TakeMeter();
    long long FramesMixed() const;

private:
    struct Voice {
        AudioClipRef clip;
        double position = 0;
        float volume = 1, targetVolume = 1;
        float pitch = 1;
        float pan = 0;
        int bus = 0;
        bool loop = false;
        bool active = false;
        bool paused = false;
        // Fade-in progress in frames (fadeInFrames = none).
        int fadeInFrames = 0, fadeInDone = 0;
        // Frames left of the ramp down, and what happens after it.
        int releaseLeft = 0;
        bool stopAfterRelease = false;
        std::uint32_t generation = 0;
    };
    struct Bus {
        std::string name;
        float gain = 1, from = 1, to = 1;
        int fadeTotal = 0, fadeDone = 0;
        bool used = false;
    };

    Voice* Find(AudioVoiceId id);
    const Voice* Find(AudioVoiceId id) const;
    AudioVoiceId IdOf(int slot) const;
    void MixBlock(float* out, int frames);
    void AdvanceBlock(int frames);
    // Adds one voice into its bus buffer for a block; false when it ended in it.
    bool RenderVoice(Voice& v, int frames);
    bool AdvanceVoice(Voice& v, int frames);
    void AdvanceFades(int frames);

    mutable std::mutex _mutex;
    std::array<Voice, kMaxVoices> _voices{};
    std::vector<Bus> _buses;
    std::string _snapshot;
    float _limiterGain = 1.0f;
    Meter _meter;
    long long _framesMixed = 0;
    // Per-bus stereo block buffers.
    std::array<std::array<float, kBlockFrames * 2>, kMaxBuses> _busBuffers{};
};
