/*
 * Holds audio samples that are either given up front or produced by a generator the first time
 * Render runs.
 */
#include "platform/audio/AudioClip.h"
#include <algorithm>

AudioClip::AudioClip(std::string name, int channels, int frames, Generator generator)
    : _name(std::move(name)),
      _channels(std::clamp(channels, 1, 2)),
      _frames(std::max(0, frames)),
      _generator(std::move(generator)) {}

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : _name(std::move(name)), _channels(std::clamp(channels, 1, 2)), _samples(std::move(samples)), _rendered(true) {
    _frames = static_cast<int>(_samples.size() / static_cast<std::size_t>(_channels));
    // Cuts off an incomplete last frame: 5 stereo samples become 2 frames, 4 samples.
    _samples.resize(static_cast<std::size_t>(_frames) * static_cast<std::size_t>(_channels));
}

void AudioClip::Render() const {
    if (_rendered) return;
    _samples.assign(static_cast<std::size_t>(_frames) * static_cast<std::size_t>(_channels), 0.0f);
    if (_generator) _generator(_samples, _channels, _frames);
    // Dropped after its single use, which also frees whatever it captured; without a generator the
    // clip is silence.
    _generator = nullptr;
    _rendered = true;
}
