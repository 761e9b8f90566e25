/*
 * Plays a sound effect and a haptic pulse after checking the audio settings, and stops the effect
 * when sounds are switched off. Start registers the stop through Listen, which records each
 * subscription so that OnDestroy can remove it from the right event.
 */
#include "screens/SoundPlayer.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "screens/AudioSettings.h"
#include "screens/ImageToggle.h"

// The member pointer keeps virtual dispatch, so a subclass that overrides StopSound gets its own
// version called.
void SoundPlayer::Listen(ImageToggle* toggle, bool onCheck, void (SoundPlayer::*handler)()) {
    if (!toggle) return;
    Event<>& e = onCheck ? toggle->OnCheck : toggle->OnUncheck;
    const EventHandlerId id = e.Subscribe([this, handler] { (this->*handler)(); });
    _subscriptions.push_back({toggle, onCheck, id});
}

void SoundPlayer::Start() {
    // Without a settings instance at this moment, nothing is subscribed, and Start does not try
    // again.
    if (AudioSettings* settings = AudioSettings::Instance())
        Listen(settings->SoundsStatus(), false, &SoundPlayer::StopSound);
}

void SoundPlayer::OnDestroy() {
    for (const Subscription& s : _subscriptions)
        if (ImageToggle* t = s.toggle.Get()) (s.onCheck ? t->OnCheck : t->OnUncheck).Unsubscribe(s.id);
    _subscriptions.clear();
}

void SoundPlayer::PlaySound() {
    const AudioSettings* settings = AudioSettings::Instance();
    if (!settings || !settings->AvaibleToPlaySounds) return;
    if (settings->IsSoundsOn()) {
        if (AudioSource* source = Source.Get()) source->PlayOneShot(Sound, VolumeScale);
        else Debug::LogWarning("Audio source not initialized on " + gameObject().name);
    }
    if (settings->IsHapticOn()) Taptic.Tap();
}

void SoundPlayer::StopSound() {
    if (AudioSource* source = Source.Get()) source->Stop();
}
