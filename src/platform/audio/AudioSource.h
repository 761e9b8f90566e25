// A scene object's player of clips: one main clip (played, paused, resumed, looped) and any
// number of overlapping one-shots, all into one bus of the game's mixer.
#pragma once
#include <array>
#include <string>
#include "platform/Component.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

class AudioSource : public Component {
public:
    AudioClipRef clip;
    bool loop = false;
    // A bus of AudioEngine's mixer; an unknown name plays into the master bus.
    std::string outputBus = "Master";
    // Each play and resume of the main clip rises softly over this many seconds.
    float fadeInSeconds = 0.0f;

    float volume() const { return _volume; }
    // Applies to the main clip at once (a fade tweens this); one-shots keep their own.
    void SetVolume(float v);
    float pitch() const { return _pitch; }
    void SetPitch(float p);

    // Plays `clip` from its start, or resumes it where Pause left it.
    void Play();
    // Another voice of `shot` at volume × volumeScale; does not touch the main clip.
    void PlayOneShot(AudioClipRef shot, float volumeScale = 1.0f);
    // Stops the main clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();

    // The main clip or a one-shot is sounding (not paused).
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the main clip.
    float time() const;

    void OnDisable() override;
    void OnDestroy() override;

private:
    static constexpr std::size_t kShots = 16;
    AudioPlayParams Params(float volumeScale) const;

    float _volume = 1.0f;
    float _pitch = 1.0f;
    AudioVoiceId _main;
    AudioClipRef _mainClip;
    std::array<AudioVoiceId, kShots> _shots{};
    std::size_t _nextShot = 0;
};
