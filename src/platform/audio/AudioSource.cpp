/*
 * Turns a component's clip and settings into mixer voices and keeps their ids: one for the main
 * clip and a ring of 16 for one-shots. The main id lets later calls pause, resume, retune or stop
 * that voice; the mixer ignores ids of voices that have ended. Clips are rendered here, before the
 * mixer gets them, and only when something hears the mix.
 */
#include "platform/audio/AudioSource.h"
#include <algorithm>
#include "platform/audio/AudioEngine.h"

AudioPlayParams AudioSource::Params(float volumeScale) const {
    AudioMixer& mixer = AudioEngine::Mixer();
    AudioPlayParams p;
    p.bus = std::max(0, mixer.BusIndex(outputBus));
    p.volume = _volume * std::max(0.0f, volumeScale);
    p.pitch = _pitch;
    return p;
}

void AudioSource::SetVolume(float v) {
    _volume = std::clamp(v, 0.0f, 1.0f);
    AudioEngine::Mixer().SetVolume(_main, _volume);
}

void AudioSource::SetPitch(float p) {
    if (p <= 0) return;
    _pitch = p;
    AudioEngine::Mixer().SetPitch(_main, _pitch);
}

void AudioSource::Play() {
    AudioMixer& mixer = AudioEngine::Mixer();
    // The clip is compared because it may have been reassigned since the last play; then the old
    // voice is stopped and the new clip starts.
    if (mixer.IsActive(_main) && _mainClip == clip) {
        if (mixer.IsPaused(_main)) mixer.SetPaused(_main, false);
        else {
            // Playing already: start over, as a fresh play does.
            mixer.Stop(_main);
            _main = {};
        }
        // Only a resume leaves the id set; the voice keeps the loop and fade-in settings it began
        // with.
        if (_main) return;
    }
    mixer.Stop(_main);
    _main = {};
    _mainClip = clip;
    // Checked after the stop, so a disabled source falls silent but starts nothing.
    if (!clip || !isActiveAndEnabled()) return;
    if (AudioEngine::NeedsSamples()) clip->Render();
    AudioPlayParams p = Params(1.0f);
    p.loop = loop;
    p.fadeInSeconds = fadeInSeconds;
    _main = mixer.Play(clip, p);
}

void AudioSource::PlayOneShot(AudioClipRef shot, float volumeScale) {
    if (!shot || !isActiveAndEnabled()) return;
    if (AudioEngine::NeedsSamples()) shot->Render();
    AudioMixer& mixer = AudioEngine::Mixer();
    // A free slot of ours, else the oldest one-shot is forgotten (it plays on to its end).
    std::size_t slot = _nextShot;
    for (std::size_t i = 0; i < kShots; ++i)
        if (!mixer.IsActive(_shots[i])) {
            slot = i;
            break;
        }
    _shots[slot] = mixer.Play(std::move(shot), Params(volumeScale));
    _nextShot = (slot + 1) % kShots;
}

void AudioSource::Stop() {
    AudioMixer& mixer = AudioEngine::Mixer();
    mixer.Stop(_main);
    _main = {};
    for (AudioVoiceId& id : _shots) {
        mixer.Stop(id);
        id = {};
    }
}

void AudioSource::Pause() { AudioEngine::Mixer().SetPaused(_main, true); }
void AudioSource::UnPause() { AudioEngine::Mixer().SetPaused(_main, false); }

bool AudioSource::isPlaying() const {
    const AudioMixer& mixer = AudioEngine::Mixer();
    // Pause acts on the main voice alone, so an active one-shot counts as sounding.
    if (mixer.IsActive(_main) && !mixer.IsPaused(_main)) return true;
    for (const AudioVoiceId& id : _shots)
        if (mixer.IsActive(id)) return true;
    return false;
}

bool AudioSource::isPaused() const { return AudioEngine::Mixer().IsPaused(_main); }
float AudioSource::time() const { return AudioEngine::Mixer().Position(_main); }

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }
