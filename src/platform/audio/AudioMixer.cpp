/*
 * Turns a fixed pool of voices into one limited stereo stream. Play claims a slot and returns an
 * id; later calls find the slot by that id and mostly set targets and counters, which the next Mix
 * carries out. Mix cuts its request into blocks and sends each either through MixBlock, which
 * renders voices into bus buffers, sums them into the master and limits the result, or through
 * AdvanceBlock, which moves voices and fades without samples. Both paths must move a voice equally
 * far, so their changes belong together. Private helpers expect the caller to hold the mutex,
 * which is not recursive.
 */
#include "platform/audio/AudioMixer.h"
#include <algorithm>
#include <cmath>

namespace {
// An id is the generation shifted left by 8 bits plus the slot: generation 3 in slot 5 gives 3 ×
// 256 + 5 = 773. Eight bits hold 256 slots, so kMaxVoices must not exceed that.
constexpr std::uint32_t kSlotBits = 8;
constexpr std::uint64_t kSlotMask = (1u << kSlotBits) - 1;

}  // namespace

AudioMixer::AudioMixer() { _buses.push_back(Bus{"Master"}); }

int AudioMixer::AddBus(const std::string& name) {
    std::lock_guard lock(_mutex);
    for (std::size_t i = 0; i < _buses.size(); ++i)
        if (_buses[i].name == name) return static_cast<int>(i);
    // _busBuffers has room for kMaxBuses buses only, and MixBlock indexes it by bus.
    if (_buses.size() >= static_cast<std::size_t>(kMaxBuses)) return 0;
    _buses.push_back(Bus{name});
    return static_cast<int>(_buses.size() - 1);
}

int AudioMixer::BusIndex(const std::string& name) const {
    std::lock_guard lock(_mutex);
    for (std::size_t i = 0; i < _buses.size(); ++i)
        if (_buses[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string AudioMixer::BusName(int bus) const {
    std::lock_guard lock(_mutex);
    return bus >= 0 && bus < static_cast<int>(_buses.size()) ? _buses[static_cast<std::size_t>(bus)].name
                                                             : std::string();
}

int AudioMixer::BusCount() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_buses.size());
}

void AudioMixer::SetBusGain(int bus, float gain) {
    std::lock_guard lock(_mutex);
    if (bus < 0 || bus >= static_cast<int>(_buses.size())) return;
    Bus& b = _buses[static_cast<std::size_t>(bus)];
    b.gain = b.from = b.to = std::max(0.0f, gain);
    // Equal counters mean no fade, so a running transition cannot overwrite the gain just set.
    b.fadeTotal = b.fadeDone = 0;
}

float AudioMixer::BusGain(int bus) const {
    std::lock_guard lock(_mutex);
    return bus >= 0 && bus < static_cast<int>(_buses.size()) ? _buses[static_cast<std::size_t>(bus)].gain : 0.0f;
}

void AudioMixer::TransitionTo(const AudioMixerSnapshot& snapshot, float seconds) {
    std::lock_guard lock(_mutex);
    _snapshot = snapshot.name;
    // Half a second is 24000 frames; a time that rounds to 0 frames jumps at once below.
    const int frames = seconds > 0 ? static_cast<int>(std::lround(static_cast<double>(seconds) * kSampleRate)) : 0;
    for (const AudioBusGain& g : snapshot.gains) {
        for (Bus& b : _buses) {
            if (b.name != g.bus) continue;
            // Starting from the present gain keeps a fade that interrupts another free of a jump.
            b.from = b.gain;
            b.to = std::max(0.0f, g.gain);
            b.fadeTotal = frames;
            b.fadeDone = 0;
            if (frames == 0) b.gain = b.to;
        }
    }
}

std::string AudioMixer::CurrentSnapshot() const {
    std::lock_guard lock(_mutex);
    return _snapshot;
}

AudioVoiceId AudioMixer::IdOf(int slot) const {
    const Voice& v = _voices[static_cast<std::size_t>(slot)];
    return AudioVoiceId{(static_cast<std::uint64_t>(v.generation) << kSlotBits) | static_cast<std::uint64_t>(slot)};
}

AudioMixer::Voice* AudioMixer::Find(AudioVoiceId id) {
    if (!id) return nullptr;
    const std::size_t slot = static_cast<std::size_t>(id.value & kSlotMask);
    if (slot >= _voices.size()) return nullptr;
    Voice& v = _voices[slot];
    // The slot may have been reused since the id was given out; the generation tells the old voice
    // from the new one.
    if (!v.active || v.generation != static_cast<std::uint32_t>(id.value >> kSlotBits)) return nullptr;
    return &v;
}

const AudioMixer::Voice* AudioMixer::Find(AudioVoiceId id) const { return const_cast<AudioMixer*>(this)->Find(id); }

AudioVoiceId AudioMixer::Play(AudioClipRef clip, const AudioPlayParams& p) {
    // Empty clips are refused because their length divides below and wraps the loop position in
    // the mix.
    if (!clip || clip->frames() == 0) return {};
    std::lock_guard lock(_mutex);
    int slot = -1;
    for (int i = 0; i < kMaxVoices && slot < 0; ++i)
        if (!_voices[static_cast<std::size_t>(i)].active) slot = i;
    if (slot < 0) {
        // The one-shot nearest its end is missed least.
        double furthest = -1;
        for (int i = 0; i < kMaxVoices; ++i) {
            const Voice& v = _voices[static_cast<std::size_t>(i)];
            if (v.loop) continue;
            // Share of the clip, not time left: 5000 of 6000 frames (0.83) gives way before 30000
            // of 48000 (0.625). On a tie the lower slot goes.
            const double done = v.position / static_cast<double>(v.clip->frames());
            if (done > furthest) {
                furthest = done;
                slot = i;
            }
        }
        if (slot < 0) return {};
    }
    Voice& v = _voices[static_cast<std::size_t>(slot)];
    // Taken before the reset below clears it. Skipping 0 on wrap-around keeps slot 0 from
    // producing the empty id.
    const std::uint32_t generation = v.generation + 1 == 0 ? 1 : v.generation + 1;
    v = Voice{};
    v.clip = std::move(clip);
    v.generation = generation;
    v.active = true;
    v.volume = v.targetVolume = std::max(0.0f, p.volume);
    v.pitch = p.pitch > 0 ? p.pitch : 1.0f;
    v.pan = std::clamp(p.pan, -1.0f, 1.0f);
    v.bus = p.bus >= 0 && p.bus < static_cast<int>(_buses.size()) ? p.bus : 0;
    v.loop = p.loop;
    v.fadeInFrames =
        p.fadeInSeconds > 0 ? static_cast<int>(std::lround(static_cast<double>(p.fadeInSeconds) * kSampleRate)) : 0;
    return IdOf(slot);
}

void AudioMixer::Stop(AudioVoiceId id) {
    std::lock_guard lock(_mutex);
    Voice* v = Find(id);
    if (!v || v->stopAfterRelease) return;
    // A paused voice whose ramp has run out is skipped by the mix, so a release set here would
    // never count down and the slot would stay taken.
    if (v->paused && v->releaseLeft == 0) {
        v->active = false;
        v->clip.reset();
        return;
    }
    v->stopAfterRelease = true;
    // A pause ramp already under way is kept, since restarting it would make the level jump back
    // up.
    if (v->releaseLeft == 0) v->releaseLeft = kReleaseFrames;
}

void AudioMixer::SetPaused(AudioVoiceId id, bool paused) {
    std::lock_guard lock(_mutex);
    Voice* v = Find(id);
    if (!v || v->stopAfterRelease || v->paused == paused) return;
    v->paused = paused;
    if (paused) {
        // The voice plays on through the ramp, so its position can still move up to 240 frames
        // times pitch after the pause.
        v->releaseLeft = kReleaseFrames;
    } else {
        v->releaseLeft = 0;
        v->fadeInDone = 0;
    }
}

void AudioMixer::SetVolume(AudioVoiceId id, float volume) {
    std::lock_guard lock(_mutex);
    // RenderVoice slides to it over the next block, at most 256 frames, which avoids a click.
    if (Voice* v = Find(id)) v->targetVolume = std::max(0.0f, volume);
}

void AudioMixer::SetPitch(AudioVoiceId id, float pitch) {
    std::lock_guard lock(_mutex);
    if (Voice* v = Find(id)) v->pitch = pitch > 0 ? pitch : v->pitch;
}

bool AudioMixer::IsActive(AudioVoiceId id) const {
    std::lock_guard lock(_mutex);
    const Voice* v = Find(id);
    return v && !v->stopAfterRelease;
}

bool AudioMixer::IsPaused(AudioVoiceId id) const {
    std::lock_guard lock(_mutex);
    const Voice* v = Find(id);
    return v && !v->stopAfterRelease && v->paused;
}

float AudioMixer::Position(AudioVoiceId id) const {
    std::lock_guard lock(_mutex);
    const Voice* v = Find(id);
    return v ? static_cast<float>(v->position / kSampleRate) : 0.0f;
}

void AudioMixer::StopAll() {
    std::lock_guard lock(_mutex);
    // No ramp here: voices are cut at once. Generations stay, so an id handed out earlier does not
    // match the next voice in its slot.
    for (Voice& v : _voices) {
        v.active = false;
        v.clip.reset();
    }
}

std::vector<AudioMixer::VoiceInfo> AudioMixer::Voices() const {
    std::lock_guard lock(_mutex);
    std::vector<VoiceInfo> out;
    for (const Voice& v : _voices) {
        if (!v.active || v.stopAfterRelease) continue;
        out.push_back({v.clip->name(), _buses[static_cast<std::size_t>(v.bus)].name, v.paused, v.loop, v.targetVolume});
    }
    return out;
}

int AudioMixer::ActiveVoiceCount() const {
    std::lock_guard lock(_mutex);
    int n = 0;
    for (const Voice& v : _voices) n += v.active && !v.stopAfterRelease && !v.paused ? 1 : 0;
    return n;
}

AudioMixer::Meter AudioMixer::TakeMeter() {
    std::lock_guard lock(_mutex);
    Meter m = _meter;
    _meter = Meter{};
    return m;
}

long long AudioMixer::FramesMixed() const {
    std::lock_guard lock(_mutex);
    return _framesMixed;
}

void AudioMixer::Mix(float* out, int frames) {
    std::lock_guard lock(_mutex);
    int done = 0;
    while (done < frames) {
        // The bus buffers hold one block, so 1000 frames go as 256, 256, 256 and 232.
        const int n = std::min(kBlockFrames, frames - done);
        if (out) MixBlock(out + static_cast<std::ptrdiff_t>(done) * 2, n);
        else AdvanceBlock(n);
        done += n;
    }
    _framesMixed += frames;
    _meter.framesMixed += frames;
}

bool AudioMixer::RenderVoice(Voice& v, int frames) {
    const AudioClip& clip = *v.clip;
    const float* data = clip.Samples();
    const int ch = clip.channels();
    const int length = clip.frames();
    float* buf = _busBuffers[static_cast<std::size_t>(v.bus)].data();
    // A balance control: at centre both sides are 1, and panning only lowers the far side, so pan
    // 0.5 gives left 0.5 and right 1.
    const float panL = std::min(1.0f, 1.0f - v.pan), panR = std::min(1.0f, 1.0f + v.pan);
    const float volStep = (v.targetVolume - v.volume) / static_cast<float>(frames);
    float vol = v.volume;
    double pos = v.position;
    const double step = v.pitch;
    bool ended = false;
    for (int i = 0; i < frames; ++i) {
        vol += volStep;
        float g = vol;
        if (v.fadeInDone < v.fadeInFrames) {
            // Halfway through, t is 0.5 and the gain 0.125.
            const float t = static_cast<float>(v.fadeInDone++) / static_cast<float>(v.fadeInFrames);
            g *= t * t * t;
        }
        if (v.releaseLeft > 0) {
            g *= static_cast<float>(v.releaseLeft) / static_cast<float>(kReleaseFrames);
            // The frame that ends the ramp is not written but its step is counted, so 240 ramp
            // frames move the position as far as in AdvanceVoice.
            if (--v.releaseLeft == 0) {
                pos += step;
                break;
            }
        }
        if (data) {
            const int i0 = static_cast<int>(pos);
            // Position 10.25 gives three quarters of frame 10 and one quarter of frame 11.
            const float frac = static_cast<float>(pos - i0);
            int i1 = i0 + 1;
            // The last frame blends into the first when looping, otherwise into silence.
            if (i1 >= length) i1 = v.loop ? 0 : -1;
            const float* a = data + static_cast<std::ptrdiff_t>(i0) * ch;
            if (ch == 1) {
                const float b = i1 >= 0 ? data[i1] : 0.0f;
                const float s = (a[0] + (b - a[0]) * frac) * g;
                buf[2 * i] += s * panL;
                buf[2 * i + 1] += s * panR;
            } else {
                const float bl = i1 >= 0 ? data[2 * i1] : 0.0f, br = i1 >= 0 ? data[2 * i1 + 1] : 0.0f;
                buf[2 * i] += (a[0] + (bl - a[0]) * frac) * g * panL;
                buf[2 * i + 1] += (a[1] + (br - a[1]) * frac) * g * panR;
            }
        }
        pos += step;
        if (pos >= length) {
            if (v.loop) {
                pos = std::fmod(pos, static_cast<double>(length));
            } else {
                ended = true;
                break;
            }
        }
    }
    // Lands exactly on the target, without rounding left over from the steps, even when the loop
    // broke off early.
    v.volume = v.targetVolume;
    v.position = pos;
    return !ended;
}

bool AudioMixer::AdvanceVoice(Voice& v, int frames) {
    const int length = v.clip->frames();
    int run = frames;
    if (v.releaseLeft > 0) {
        // Time stops at the end of the ramp: with 100 frames left in a 256-frame block, the voice
        // moves only 100.
        run = std::min(frames, v.releaseLeft);
        v.releaseLeft -= run;
    }
    if (v.fadeInDone < v.fadeInFrames) v.fadeInDone = std::min(v.fadeInFrames, v.fadeInDone + run);
    v.volume = v.targetVolume;
    v.position += v.pitch * run;
    if (v.position >= length) {
        if (!v.loop) return false;
        // One block can span several laps of a short loop: position 256 in a 100-frame clip
        // becomes 56.
        v.position = std::fmod(v.position, static_cast<double>(length));
    }
    return true;
}

void AudioMixer::AdvanceFades(int frames) {
    for (Bus& b : _buses) {
        if (b.fadeDone >= b.fadeTotal) continue;
        b.fadeDone = std::min(b.fadeTotal, b.fadeDone + frames);
        b.gain = b.from + (b.to - b.from) * static_cast<float>(b.fadeDone) / static_cast<float>(b.fadeTotal);
    }
}

void AudioMixer::AdvanceBlock(int frames) {
    for (Voice& v : _voices) {
        if (!v.active) continue;
        const bool sounding = !v.paused || v.releaseLeft > 0;
        if (!sounding) continue;
        // Noted beforehand, because releaseLeft is 0 both for a ramp that just ended and for a
        // voice that had none. A voice whose ramp ended in a pause keeps its slot and clip.
        const bool releasing = v.releaseLeft > 0;
        const bool alive = AdvanceVoice(v, frames);
        if (!alive || (releasing && v.releaseLeft == 0 && v.stopAfterRelease)) {
            v.active = false;
            v.clip.reset();
        }
    }
    AdvanceFades(frames);
}

void AudioMixer::MixBlock(float* out, int frames) {
    const std::size_t busCount = _buses.size();
    for (std::size_t b = 0; b < busCount; ++b) {
        std::fill_n(_busBuffers[b].data(), frames * 2, 0.0f);
        _buses[b].used = false;
    }
    for (Voice& v : _voices) {
        if (!v.active) continue;
        if (v.paused && v.releaseLeft == 0) continue;
        _buses[static_cast<std::size_t>(v.bus)].used = true;
        const bool releasing = v.releaseLeft > 0;
        const bool alive = RenderVoice(v, frames);
        if (!alive || (releasing && v.releaseLeft == 0 && v.stopAfterRelease)) {
            v.active = false;
            v.clip.reset();
        }
    }
    // Sub-buses into the master with their gains, moving any fade sample by sample.
    float* master = _busBuffers[0].data();
    for (std::size_t b = 1; b < busCount; ++b) {
        Bus& bus = _buses[b];
        const float* src = _busBuffers[b].data();
        if (bus.fadeDone >= bus.fadeTotal) {
            // Skipping is for settled buses only; a fading bus must go through the loop below even
            // when silent, or its fade would stand still.
            if (!bus.used || bus.gain == 0.0f) continue;
            for (int i = 0; i < frames * 2; ++i) master[i] += src[i] * bus.gain;
            continue;
        }
        for (int i = 0; i < frames; ++i) {
            if (bus.fadeDone < bus.fadeTotal) {
                ++bus.fadeDone;
                bus.gain = bus.from +
                           (bus.to - bus.from) * static_cast<float>(bus.fadeDone) / static_cast<float>(bus.fadeTotal);
            }
            master[2 * i] += src[2 * i] * bus.gain;
            master[2 * i + 1] += src[2 * i + 1] * bus.gain;
        }
    }
    // The master's own gain, then the limiter: instant attack, so no sample passes the
    // threshold; a smooth release, so the music does not pump after every coin.
    Bus& m = _buses[0];
    // Per-sample share of the gap to close: about 1/9600 at 0.2 s, so roughly 63% is closed in
    // that time. The floor of 1 ms avoids a division by zero.
    const float release = 1.0f - std::exp(-1.0f / (std::max(0.001f, limiterReleaseSeconds) * kSampleRate));
    const float threshold = std::clamp(limiterThreshold, 0.05f, 1.0f);
    for (int i = 0; i < frames; ++i) {
        if (m.fadeDone < m.fadeTotal) {
            ++m.fadeDone;
            m.gain = m.from + (m.to - m.from) * static_cast<float>(m.fadeDone) / static_cast<float>(m.fadeTotal);
        }
        float l = master[2 * i] * m.gain, r = master[2 * i + 1] * m.gain;
        const float peak = std::max(std::fabs(l), std::fabs(r));
        // A peak of 1.78 against a threshold of 0.89 asks for gain 0.5. Both channels share it, so
        // the stereo balance holds.
        const float target = peak > threshold ? threshold / peak : 1.0f;
        if (target < _limiterGain) _limiterGain = target;
        else _limiterGain += (target - _limiterGain) * release;
        l *= _limiterGain;
        r *= _limiterGain;
        _meter.leastLimiterGain = std::min(_meter.leastLimiterGain, _limiterGain);
        const float outPeak = std::max(std::fabs(l), std::fabs(r));
        _meter.peak = std::max(_meter.peak, outPeak);
        if (std::fabs(l) > 1.0f) ++_meter.clippedSamples;
        if (std::fabs(r) > 1.0f) ++_meter.clippedSamples;
        out[2 * i] = std::clamp(l, -1.0f, 1.0f);
        out[2 * i + 1] = std::clamp(r, -1.0f, 1.0f);
    }
}
