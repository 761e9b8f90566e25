// A reusable music and effect layer: two music sources that cross-fade from track to track of a
// casual or a bonus playlist, an effect source, and the mixer's normal, mute and off snapshots.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/audio/AudioMixerSnapshot.h"
#include "platform/tween/Tween.h"
#include "services/AudioLink.h"

class AudioSource;

class SoundController : public Component {
public:
    static inline Ref<SoundController> InstObj;
    static inline bool IsInitialized = false;
    static inline bool EnableMusic = false;
    // The group the next-track timer and the fades carry.
    static constexpr const char* kChangeSoundGroup = "ChangeSoundGroup";

    // Scene data.
    Ref<AudioSource> audioSource1;
    Ref<AudioSource> audioSource2;
    Ref<AudioSource> effectAudioSource;
    float easeChangeVolume = 1.0f;
    float playMusicDelay = 0.0f;
    AudioMixerSnapshot normalSnapshot;
    AudioMixerSnapshot muteSnapshot;
    AudioMixerSnapshot offSnapshot;

    // Before IsInitialized each of these only writes "SOUND CONTROLLER not initialized!".
    static void MuteAudio(float time);
    static void NormalAudio(float time);
    static void SetEnabledMusic(bool enabled, float time);
    static void PlaySound(const AudioLink* audioLink);

    void SetAudioClips(const AudioLinkList& casual, const AudioLinkList& bonus, bool isBonusLevel);
    void StartMusic(bool isBonusLevel);
    void PlayMusic(const AudioLink& link);
    void PlayAudioList();
    void SwitchMusic(bool isBonusLevel);
    void SelectAudioList(bool isBonusLevel);
    void StopMusic(AudioSource* source);
    // Both present, as long, with the same clips in the same order.
    static bool CompareAudioLists(const AudioLinkList* a, const AudioLinkList* b);

    AudioSource* CurrentAudioSource() const { return _currentAudioSource.Get(); }
    const AudioLinkList& CurrentAudioList() const { return _currentAudioList; }
    bool CurrentIsBonusLevel() const { return _currentIsBonusLevel; }
    int NumSound() const { return numSound; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static bool Ready();
    const AudioLinkList& ListFor(bool isBonusLevel) const {
        return isBonusLevel ? _bonusAudioClips : _casualAudioClips;
    }
    Tween& FadeOf(AudioSource* source);

    AudioLinkList _casualAudioClips;
    AudioLinkList _bonusAudioClips;
    AudioLinkList _currentAudioList;
    bool _currentIsBonusLevel = false;
    bool _isChangeClips = false;
    Sequence _changeSound;
    Ref<AudioSource> _currentAudioSource;
    int numSound = 0;
    Tween _fade1, _fade2;
};
