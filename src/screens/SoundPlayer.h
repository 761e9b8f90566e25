// Plays one effect and, with it, one haptic pulse, as the settings switches allow.
#pragma once
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/audio/AudioClip.h"
#include "services/TapticModule.h"

class AudioSource;
class ImageToggle;

class SoundPlayer : public Component {
public:
    // Scene data.
    TapticModule Taptic;
    AudioClipRef Sound;
    Ref<AudioSource> Source;
    float VolumeScale = 1.0f;

    // Turning sounds off stops an effect that is playing.
    void Start() override;
    // Nothing in the quiet first seconds; the effect when sounds are on, the pulse when haptics are on.
    virtual void PlaySound();
    virtual void StopSound();

    void OnDestroy() override;

protected:
    // Subscribes to a switch's event for as long as this player lives.
    void Listen(ImageToggle* toggle, bool onCheck, void (SoundPlayer::*handler)());

private:
    struct Subscription {
        Ref<ImageToggle> toggle;
        bool onCheck;
        EventHandlerId id;
    };
    std::vector<Subscription> _subscriptions;
};
