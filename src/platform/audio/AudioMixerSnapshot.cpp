/*
 * Hands this gain set to the engine's shared mixer for fading.
 */
#include "platform/audio/AudioMixerSnapshot.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioMixer.h"

void AudioMixerSnapshot::TransitionTo(float seconds) const { AudioEngine::Mixer().TransitionTo(*this, seconds); }
