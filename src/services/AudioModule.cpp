/*
 * Plays a numbered list entry on one shared audio source, loading its clip first when it differs.
 */
#include "services/AudioModule.h"
#include <algorithm>
#include "platform/audio/AudioSource.h"

void AudioModule::Play(int index) {
    if (sound.empty()) return;
    const int count = static_cast<int>(sound.size());
    // The double modulo brings negatives into range: with 3 entries, -1 gives (-1 + 3) % 3 = 2,
    // the last one.
    const AudioLink* link = sound[static_cast<std::size_t>(((index % count) + count) % count)].get();
    AudioSource* source = soundSource.Get();
    if (!link || !source) return;
    // Volume is set only on a clip change, so replaying the same clip keeps the source's current
    // volume.
    if (source->clip != link->audioClip) {
        source->SetVolume(std::clamp(link->volume, 0.0f, 1.0f));
        source->clip = link->audioClip;
    }
    source->Play();
}

void AudioModule::SetPitch(float pitch) {
    if (AudioSource* source = soundSource.Get()) source->SetPitch(pitch);
}
