/*
 * Ties an audio source to the music switch. Both switch positions are subscribed before the
 * optional first play, and StopSound pauses instead of stopping, which keeps the position for the
 * next PlaySound.
 */
#include "screens/MusicPlayer.h"
#include "platform/audio/AudioSource.h"
#include "screens/AudioSettings.h"

void MusicPlayer::Start() {
    if (AudioSettings* settings = AudioSettings::Instance()) {
        Listen(settings->MusicStatus(), true, &SoundPlayer::PlaySound);
        Listen(settings->MusicStatus(), false, &SoundPlayer::StopSound);
    }
    if (PlayOnStart) PlaySound();
}

void MusicPlayer::PlaySound() {
    AudioSource* source = Source.Get();
    if (!source) return;
    // A clip already set on the source wins over Sound.
    if (!source->clip) source->clip = Sound;
    // Already playing (the switch told again at load): no restart.
    if (!source->isPlaying()) source->Play();
}

void MusicPlayer::StopSound() {
    if (AudioSource* source = Source.Get()) source->Pause();
}
