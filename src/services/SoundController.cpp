/*
 * Plays the casual or the bonus music list over two audio sources, fading one out while the other
 * fades in. PlayAudioList starts a track and schedules SwitchMusic for its end; SwitchMusic fades
 * out the current source, flips to the other and calls PlayAudioList again, so the music keeps
 * itself going. numSound holds the index of the next track in _currentAudioList. Snapshot and
 * effect calls do nothing until Awake has set InstObj and IsInitialized has followed a frame after
 * Start.
 */
#include "services/SoundController.h"
#include <algorithm>
#include <glm/glm.hpp>
#include "core/DebugX.h"
#include "platform/audio/AudioSource.h"
#include "platform/tween/Tweens.h"

bool SoundController::Ready() {
    if (IsInitialized && InstObj) return true;
    DebugX::ColorMessage("SOUND CONTROLLER not initialized!", glm::vec4(1.0f, 0.0f, 1.0f, 1.0f));
    return false;
}

void SoundController::MuteAudio(float time) {
    if (!Ready()) return;
    if (EnableMusic) InstObj->muteSnapshot.TransitionTo(time);
}

void SoundController::NormalAudio(float time) {
    if (!Ready()) return;
    if (EnableMusic) InstObj->normalSnapshot.TransitionTo(time);
}

void SoundController::SetEnabledMusic(bool enabled, float time) {
    if (!Ready()) return;
    // Set before NormalAudio, which does nothing while EnableMusic is false.
    EnableMusic = enabled;
    if (enabled) NormalAudio(time);
    else InstObj->offSnapshot.TransitionTo(time);
}

void SoundController::PlaySound(const AudioLink* audioLink) {
    if (!Ready() || !audioLink) return;
    if (AudioSource* source = InstObj->effectAudioSource.Get())
        source->PlayOneShot(audioLink->audioClip, std::clamp(audioLink->volume, 0.0f, 1.0f));
}

// Lists match when they hold the same clips in the same order; volumes are not compared. A null
// link equals a link without a clip, but a null list matches nothing, not even another null.
bool SoundController::CompareAudioLists(const AudioLinkList* a, const AudioLinkList* b) {
    if (!a || !b || a->size() != b->size()) return false;
    for (std::size_t i = 0; i < a->size(); ++i) {
        const AudioClip* ca = (*a)[i] ? (*a)[i]->audioClip.get() : nullptr;
        const AudioClip* cb = (*b)[i] ? (*b)[i]->audioClip.get() : nullptr;
        if (ca != cb) return false;
    }
    return true;
}

void SoundController::SetAudioClips(const AudioLinkList& casual, const AudioLinkList& bonus, bool isBonusLevel) {
    // The same clips again leave the running track alone unless the level kind changes.
    if (CompareAudioLists(&casual, &_casualAudioClips) && CompareAudioLists(&bonus, &_bonusAudioClips)) {
        StartMusic(isBonusLevel);
        return;
    }
    // Makes StartMusic switch even when the level kind stays the same.
    _isChangeClips = true;
    numSound = 0;
    _casualAudioClips = casual;
    _bonusAudioClips = bonus;
    StartMusic(isBonusLevel);
}

void SoundController::StartMusic(bool isBonusLevel) {
    if (!_currentAudioSource) {
        _currentAudioSource = audioSource1;
        _currentAudioList = ListFor(isBonusLevel);
        _currentIsBonusLevel = isBonusLevel;
        PlayAudioList();
    } else if (isBonusLevel != _currentIsBonusLevel || _isChangeClips) {
        SwitchMusic(isBonusLevel);
    }
    _isChangeClips = false;
}

void SoundController::PlayAudioList() {
    // Leaves at most one pending switch, however often this is called.
    _changeSound.Kill();
    // An empty list plays nothing and schedules nothing.
    if (_currentAudioList.empty()) return;
    const int count = static_cast<int>(_currentAudioList.size());
    // The double modulo keeps the index in range for a negative numSound too: -1 with 3 tracks
    // gives 2.
    const AudioLinkRef link = _currentAudioList[static_cast<std::size_t>(((numSound % count) + count) % count)];
    if (link) PlayMusic(*link);
    numSound = (numSound + 1) % count;
    const float length = link && link->audioClip ? link->audioClip->length() : 0.0f;
    _changeSound = Tweens::Sequence();
    // A negative delay starts the next track before this one ends: length 180 and delay -2 switch
    // at 178. A missing clip counts as length 0.
    _changeSound.AppendInterval(std::max(0.0f, length + playMusicDelay))
        .AppendCallback([this] { SwitchMusic(_currentIsBonusLevel); })
        .SetTarget(kChangeSoundGroup)
        .SetLink(*this);
}

Tween& SoundController::FadeOf(AudioSource* source) { return source == audioSource2.Get() ? _fade2 : _fade1; }

void SoundController::PlayMusic(const AudioLink& link) {
    AudioSource* source = _currentAudioSource.Get();
    if (!source) return;
    Tween& fade = FadeOf(source);
    // A fade-out still running on this source would pull the volume down and then stop the new
    // track.
    fade.Kill();
    Ref<AudioSource> target = source;
    fade = Tweens::To([target] { return target ? target->volume() : 0.0f; },
                      [target](float v) {
                          if (AudioSource* s = target.Get()) s->SetVolume(v);
                      },
                      std::clamp(link.volume, 0.0f, 1.0f), easeChangeVolume);
    fade.SetTarget(kChangeSoundGroup).SetLink(*source);
    source->clip = link.audioClip;
    source->Play();
}

void SoundController::StopMusic(AudioSource* source) {
    if (source) {
        Tween& fade = FadeOf(source);
        fade.Kill();
        Ref<AudioSource> target = source;
        fade = Tweens::To([target] { return target ? target->volume() : 0.0f; },
                          [target](float v) {
                              if (AudioSource* s = target.Get()) s->SetVolume(v);
                          },
                          0.0f, easeChangeVolume);
        // Silent now: the voice can go.
        fade.OnComplete([target] {
                if (AudioSource* s = target.Get()) s->Stop();
            })
            .SetTarget(kChangeSoundGroup)
            .SetLink(*source);
    }
    // Flips even when source is null, so the next PlayMusic gets the other source.
    _currentAudioSource = source == audioSource1.Get() ? audioSource2 : audioSource1;
}

void SoundController::SwitchMusic(bool isBonusLevel) {
    StopMusic(_currentAudioSource.Get());
    const AudioLinkList& wanted = ListFor(isBonusLevel);
    // An unchanged list keeps numSound and goes on to its next track; a different one starts from
    // its first.
    if (!CompareAudioLists(&wanted, &_currentAudioList)) {
        _currentAudioList = wanted;
        numSound = 0;
    }
    _currentIsBonusLevel = isBonusLevel;
    PlayAudioList();
}

void SoundController::SelectAudioList(bool isBonusLevel) {
    const AudioLinkList& wanted = ListFor(isBonusLevel);
    if (CompareAudioLists(&wanted, &_currentAudioList)) return;
    _currentAudioList = wanted;
    numSound = 0;
}

void SoundController::Awake() {
    // One per game, kept for the whole run (the game has one scene).
    InstObj = this;
}

void SoundController::Start() {
    StartRoutine([]() -> Routine {
        co_await NextFrame();
        IsInitialized = true;
    });
}

void SoundController::OnDestroy() {
    _changeSound.Kill();
    _fade1.Kill();
    _fade2.Kill();
    // An instance that another has replaced in InstObj leaves the shared state alone.
    if (InstObj.Get() == this || !InstObj) {
        InstObj = nullptr;
        IsInitialized = false;
        EnableMusic = false;
    }
}
