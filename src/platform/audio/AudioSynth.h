// Building blocks for making sounds in code: a seeded noise source, oscillators, envelopes and
// filters. Nothing here draws on the game's random numbers, so a clip is the same on every run.
#pragma once
#include <cmath>
#include <cstdint>

namespace synth {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 6.28318530717959f;
inline constexpr float kRate = 48000.0f;

// xorshift32: white noise and small random choices from a seed of the clip's own.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : _s(seed ? seed : 0x9E3779B9u) {}
    std::uint32_t Next() {
        _s ^= _s << 13;
        _s ^= _s >> 17;
        _s ^= _s << 5;
        return _s;
    }
    // Uniform in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
    // Uniform in [-1, 1).
    float Signed() { return Unit() * 2.0f - 1.0f; }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

private:
    std::uint32_t _s;
};

inline float NoteHz(float midiNote) { return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f); }

// Attack, then exponential decay with time constant `decay` (seconds).
inline float Pluck(float t, float attack, float decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Linear attack, hold at `sustain` level, linear release ending at `length`.
inline float Adsr(float t, float length, float attack, float decay, float sustain, float release) {
    if (t < 0 || t >= length) return 0;
    float g;
    if (t < attack) g = t / attack;
    else if (t < attack + decay) g = 1.0f - (1.0f - sustain) * (t - attack) / decay;
    else g = sustain;
    const float untilEnd = length - t;
    if (untilEnd < release) g *= untilEnd / release;
    return g;
}

// A softly rounded triangle-like wave (sine plus a little third harmonic).
inline float Warm(float phase) { return std::sin(phase) + 0.18f * std::sin(3.0f * phase); }

// RBJ biquad filter.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };
    Biquad() = default;
    Biquad(Kind kind, float hz, float q) { Set(kind, hz, q); }
    void Set(Kind kind, float hz, float q) {
        const float w = kTwoPi * hz / kRate;
        const float alpha = std::sin(w) / (2.0f * q);
        const float c = std::cos(w);
        float b0, b1, b2;
        switch (kind) {
            case Kind::LowPass:
                b0 = (1 - c) / 2;
                b1 = 1 - c;
                b2 = (1 - c) / 2;
                break;
            case Kind::HighPass:
                b0 = (1 + c) / 2;
                b1 = -(1 + c);
                b2 = (1 + c) / 2;
                break;
            default:
                b0 = alpha;
                b1 = 0;
                b2 = -alpha;
                break;
        }
        const float a0 = 1 + alpha;
        _b0 = b0 / a0;
        _b1 = b1 / a0;
        _b2 = b2 / a0;
        _a1 = -2 * c / a0;
        _a2 = (1 - alpha) / a0;
    }
    float operator()(float x) {
        const float y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
        _x2 = _x1;
        _x1 = x;
        _y2 = _y1;
        _y1 = y;
        return y;
    }

private:
    float _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    float _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

class OnePoleLowPass {
public:
    explicit OnePoleLowPass(float hz) : _a(1.0f - std::exp(-kTwoPi * hz / kRate)) {}
    float operator()(float x) { return _y += _a * (x - _y); }

private:
    float _a;
    float _y = 0;
};

}  // namespace synth
