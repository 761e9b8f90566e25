/*
 * Synthesises the effects and the music as sample buffers, with no recorded audio. A sound is a
 * recipe, a plain function that adds notes into a Buffer; Make wraps it in an AudioClip together
 * with the finishing steps, a fade for one-shots and then scaling to a peak. The functions in
 * GameSounds keep their clips in statics and hand out the same ones on later calls. Recipes only
 * add to the buffer, so layers can be written in any order and their gains matter only relative to
 * each other. Noise is seeded with constants, so one extra random draw shifts the later draws of
 * that generator.
 */
#include "content/GameSounds.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>
#include "platform/audio/AudioSynth.h"

namespace {

using namespace synth;

// Rounds to the nearest frame instead of truncating, so a start time that float arithmetic leaves
// a hair low does not land one frame early.
int FramesOf(float seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
float Seconds(int frames) { return static_cast<float>(frames) / kRate; }

// sin(2π·cycles) from a table: the music needs tens of millions of them.
float Sine(float cycles) {
    // Filled on the first call and kept for the run. The 4097th entry repeats the start of the
    // cycle, so the blend below can read table[i + 1] when i is 4095.
    static const std::array<float, 4097> table = [] {
        std::array<float, 4097> t{};
        for (std::size_t i = 0; i < t.size(); ++i) t[i] = std::sin(kTwoPi * static_cast<float>(i) / 4096.0f);
        return t;
    }();
    // Dropping the whole cycles lets callers pass a phase that grows without limit, or a negative
    // one: -0.25 becomes 0.75.
    const float c = cycles - std::floor(cycles);
    const float x = c * 4096.0f;
    const auto i = static_cast<std::size_t>(x);
    const float f = x - static_cast<float>(i);
    // Linear blend between neighbouring entries. For 0.3 cycles x is 1228.8, so the result lies
    // 0.8 of the way from entry 1228 to entry 1229.
    return table[i] + (table[i + 1] - table[i]) * f;
}

// Where notes are written: mono or stereo; for a loop, what rings past the end comes round to the start.
struct Buffer {
    // Borrowed from the clip being made, so a Buffer must not outlive the recipe call. Stereo
    // samples are interleaved, left then right.
    std::vector<float>& s;
    int channels;
    // Counts frames, not samples: a stereo vector holds twice as many floats.
    int frames;
    bool wrap;

    // The one place where bounds are checked, so recipes may write past the end freely. Times
    // before the start are dropped, and times past the end are dropped or wrapped.
    void Add(int i, float l, float r) {
        if (i < 0) return;
        if (i >= frames) {
            if (!wrap || frames == 0) return;
            // A remainder, not a single subtraction, so a tail longer than the whole loop still
            // lands inside it. With 1000 frames, frame 2300 goes to 300.
            i %= frames;
        }
        const auto at = static_cast<std::size_t>(i);
        if (channels == 1) {
            // Mono takes the mean of both sides, so a centred sound keeps its level while a panned
            // one gets quieter: at pan 0.3 the sides are 0.7 and 1, which gives 0.85.
            s[at] += 0.5f * (l + r);
        } else {
            s[2 * at] += l;
            s[2 * at + 1] += r;
        }
    }
    // Pan runs from -1 (left) to 1 (right). Only the far side is turned down; the near side stays
    // at full level, so 0 gives both ears the full value.
    void AddPanned(int i, float v, float pan) {
        Add(i, v * std::min(1.0f, 1.0f - pan), v * std::min(1.0f, 1.0f + pan));
    }
};

// Scales the loudest sample of either channel to the peak, which also lifts quiet buffers. An
// all-zero buffer is left alone, as there is nothing to divide by.
void Normalise(std::vector<float>& s, float peak) {
    float top = 0;
    for (float v : s) top = std::max(top, std::fabs(v));
    if (top <= 0) return;
    const float k = peak / top;
    for (float& v : s) v *= k;
}

using Recipe = void (*)(Buffer&);

// The lambda copies the recipe pointer, the peak and the loop flag, so it needs nothing from this
// call when the clip runs it. The loop flag does two jobs: it turns on wrapping in the Buffer and
// turns off the end fade, which would leave a dip at the seam.
AudioClipRef Make(const char* name, int channels, float seconds, float peak, Recipe recipe, bool loop = false) {
    return std::make_shared<AudioClip>(name, channels, FramesOf(seconds),
                                       [recipe, peak, loop](std::vector<float>& s, int ch, int frames) {
                                           Buffer b{s, ch, frames, loop};
                                           recipe(b);
                                           // A one-shot cut off mid-ring would click: its last 30 ms fade out.
                                           if (!loop) {
                                               // Capped at the clip's length so that a clip under
                                               // 30 ms cannot index below zero. The fade counts
                                               // back from the end: i = 0 is the last frame and is
                                               // multiplied by zero.
                                               const int fade = std::min(frames, FramesOf(0.03f));
                                               for (int i = 0; i < fade; ++i)
                                                   for (int c = 0; c < ch; ++c)
                                                       s[static_cast<std::size_t>((frames - 1 - i) * ch + c)] *=
                                                           static_cast<float>(i) / static_cast<float>(fade);
                                           }
                                           // Comes after the fade, so a peak that sat in the faded
                                           // part does not hold the rest of the clip down.
                                           Normalise(s, peak);
                                       });
}

// Noise with its lows taken out (a first difference): the tick of contact.
struct Hiss {
    Noise noise;
    // The previous input. Starting at zero lets the first sample through as a step, which sharpens
    // the contact.
    float last = 0;
    float Next() {
        const float x = noise.Signed();
        const float y = x - last;
        last = x;
        // Two neighbouring samples can differ by twice the noise's amplitude; halving brings the
        // result back to the range of the input.
        return 0.5f * y;
    }
};

// ---- effects ----------------------------------------------------------------------------------

struct Metal {
    float hz;
    // Each partial's frequency as a multiple of hz. The four arrays are read by the same index, so
    // entry p of each describes one partial.
    std::array<float, 4> ratio;
    std::array<float, 4> amp;
    // Time constants in seconds. Strike takes its length from the first one, so the slowest
    // partial has to stand first.
    std::array<float, 4> decay;
};

// A small metal disc struck: inharmonic partials, the high ones dying first, a tick on contact.
void Strike(Buffer& b, int at, const Metal& m, float gain, std::uint32_t seed, float pan) {
    // After six time constants the slowest partial is down to about 0.25 percent. For kBitcoin
    // that is 0.96 s, longer than its 0.6 s clip, and Add drops the excess.
    const int length = FramesOf(m.decay[0] * 6.0f);
    Hiss tick{Noise(seed)};
    for (int i = 0; i < length; ++i) {
        const float t = Seconds(i);
        float v = 0;
        for (std::size_t p = 0; p < 4; ++p) v += m.amp[p] * Sine(m.hz * m.ratio[p] * t) * std::exp(-t / m.decay[p]);
        // A ramp of 0.6 ms keeps the tones from starting abruptly. The tick is added after it and
        // so keeps its full level from the first frame.
        v *= std::min(1.0f, t / 0.0006f);
        if (i < 160) v += tick.Next() * 0.6f * (1.0f - static_cast<float>(i) / 160.0f);
        b.AddPanned(at + i, v * gain, pan);
    }
}

// A coin dropping onto the pile: a hit and two smaller bounces, a shade flatter each time.
void Clink(Buffer& b, const Metal& m, std::uint32_t seed) {
    Noise n(seed);
    // Each row is start in seconds, gain and pitch factor.
    const float bounces[][3] = {{0.0f, 1.0f, 1.0f}, {0.052f, 0.42f, 0.995f}, {0.094f, 0.18f, 0.99f}};
    for (const auto& hit : bounces) {
        // Starts from the original metal each time, so the pitch factors do not multiply up from
        // one bounce to the next.
        Metal shifted = m;
        // The random part moves the pitch by up to 0.4 percent either way, so the bounces are not
        // exact copies of one another.
        shifted.hz *= hit[2] * (1.0f + 0.004f * n.Signed());
        Strike(b, FramesOf(hit[0]), shifted, hit[1], n.Next(), 0.0f);
    }
}

const Metal kBitcoin{2150.0f, {1.0f, 2.71f, 5.13f, 8.44f}, {1.0f, 0.55f, 0.3f, 0.16f}, {0.16f, 0.08f, 0.045f, 0.025f}};
const Metal kEthereum{1760.0f, {1.0f, 2.01f, 3.92f, 6.27f}, {1.0f, 0.6f, 0.28f, 0.12f}, {0.2f, 0.11f, 0.06f, 0.03f}};
const Metal kDogecoin{2780.0f, {1.0f, 2.93f, 5.61f, 9.1f}, {1.0f, 0.45f, 0.34f, 0.2f}, {0.1f, 0.05f, 0.03f, 0.02f}};
const Metal kSupercoin{2349.0f, {1.0f, 2.0f, 3.0f, 5.04f}, {1.0f, 0.5f, 0.4f, 0.25f}, {0.32f, 0.2f, 0.12f, 0.08f}};

void BitcoinClink(Buffer& b) { Clink(b, kBitcoin, 101); }
void EthereumClink(Buffer& b) { Clink(b, kEthereum, 102); }
void DogecoinClink(Buffer& b) { Clink(b, kDogecoin, 103); }
void SupercoinClink(Buffer& b) {
    Clink(b, kSupercoin, 104);
    // A sparkle on top: the special coin rings out.
    Metal sparkle = kSupercoin;
    sparkle.hz *= 1.5f;
    // At 30 ms it falls between the first hit and the bounce at 52 ms. Its own seed gives it a
    // different tick from theirs.
    Strike(b, FramesOf(0.03f), sparkle, 0.5f, 105, 0.0f);
}

// Paper: band-passed noise flapping a few dozen times a second, over a soft thump.
void NotesFlutter(Buffer& b) {
    Noise n(201);
    Biquad paper(Biquad::Kind::BandPass, 2600.0f, 0.7f);
    Biquad body(Biquad::Kind::BandPass, 180.0f, 1.2f);
    float flapPhase = 0, flapHz = 26.0f;
    for (int i = 0; i < b.frames; ++i) {
        const float t = Seconds(i);
        // A new flap rate every 480 frames, the first one at frame 0. The phase is summed up
        // rather than computed from t, so a change of rate bends the motion without a jump.
        if (i % 480 == 0) flapHz = n.Range(20.0f, 34.0f);
        flapPhase += flapHz / kRate;
        // The absolute value gives two beats per cycle, so 20 to 34 Hz flaps 40 to 68 times a
        // second. The level moves between 0.45 and 1.
        const float flap = 0.45f + 0.55f * std::fabs(Sine(flapPhase));
        const float env = Adsr(t, Seconds(b.frames), 0.012f, 0.06f, 0.55f, 0.16f);
        const float x = n.Signed();
        // Both filters take the same noise sample, so the thump and the rustle start as one event.
        const float v = paper(x) * flap * env * 1.6f + body(x) * std::exp(-t / 0.05f) * 0.9f;
        b.AddPanned(i, v, 0.0f);
    }
}

// A bell: near-harmonic partials, the fundamental ringing longest.
void Bell(Buffer& b, int at, float hz, float gain, float decay, float pan = 0.0f) {
    const float ratio[] = {1.0f, 2.0f, 2.76f, 4.07f, 5.43f};
    const float amp[] = {1.0f, 0.5f, 0.3f, 0.18f, 0.1f};
    // Cut at the buffer's end before any sample is computed. A bell therefore never wraps round in
    // a looping clip, and one that starts past the end gets a negative length and writes nothing.
    const int length = std::min(b.frames - std::max(0, at), FramesOf(decay * 5.0f));
    for (int i = 0; i < length; ++i) {
        const float t = Seconds(i);
        float v = 0;
        for (int p = 0; p < 5; ++p)
            v += amp[p] * Sine(hz * ratio[p] * t) * std::exp(-t * (1.0f + 1.2f * static_cast<float>(p)) / decay);
        // Partial p decays 1 + 1.2p times as fast as the fundamental: with a decay of 0.45 s the
        // top one has a time constant of about 0.08 s.
        b.AddPanned(at + i, v * gain * std::min(1.0f, t / 0.001f), pan);
    }
}

// "Ka-ching": the key's clack, the drawer rolling out, the bell.
void CashRegister(Buffer& b) {
    Noise n(301);
    Biquad clack(Biquad::Kind::BandPass, 1300.0f, 1.5f);
    Biquad roll(Biquad::Kind::BandPass, 520.0f, 2.0f);
    for (int i = 0; i < b.frames; ++i) {
        const float t = Seconds(i);
        const float x = n.Signed();
        float v = clack(x) * std::exp(-t / 0.012f) * 2.2f;
        v += Sine(88.0f * t) * std::exp(-t / 0.05f) * 0.7f;
        const float r = t - 0.05f;
        // The drawer rolls from 0.05 s to 0.35 s. The half sine is zero at both ends of that
        // window, so the noise enters and leaves without a step.
        if (r > 0 && r < 0.3f)
            v += roll(x) * std::sin(kPi * r / 0.3f) * (0.6f + 0.4f * std::fabs(Sine(34.0f * r))) * 0.9f;
        b.AddPanned(i, v, 0.0f);
    }
    Bell(b, FramesOf(0.13f), NoteHz(100.0f), 0.8f, 0.45f);
    Bell(b, FramesOf(0.155f), NoteHz(103.0f), 0.45f, 0.4f);
}

// A bright, brassy note: harmonics 1/n with a filter that opens on the attack.
void Brass(Buffer& b, float start, float length, float hz, float gain, float pan, bool vibrato) {
    const int at = FramesOf(start);
    // The extra 0.15 s is the release, so a note sounds past its nominal length and overlaps the
    // next one.
    const int frames = FramesOf(length + 0.15f);
    float phase = 0;
    for (int i = 0; i < frames; ++i) {
        const float t = Seconds(i);
        const float vib =
            vibrato && t > 0.18f ? 1.0f + 0.006f * Sine(5.5f * t) * std::min(1.0f, (t - 0.18f) * 3.0f) : 1.0f;
        // Vibrato changes the frequency over time, so the phase is summed per sample. The
        // harmonics are multiples of this one phase and stay in step with it.
        phase += hz * vib / kRate;
        // Starts at 1 and settles at 0.35. The exponent below is 0 for the fundamental, which
        // keeps its level, and 3 for the sixth harmonic, which sinks to about 4 percent of its
        // starting level.
        const float bright = 0.35f + 0.65f * std::exp(-t / 0.12f);
        float v = 0;
        for (int h = 1; h <= 6; ++h)
            v += Sine(phase * static_cast<float>(h)) / static_cast<float>(h) *
                 std::pow(bright, static_cast<float>(h - 1) * 0.6f);
        const float env = Adsr(t, length + 0.15f, 0.015f, 0.1f, 0.75f, 0.15f);
        b.AddPanned(at + i, v * env * gain, pan);
    }
}

void PurchaseFanfare(Buffer& b) {
    const float notes[] = {72, 76, 79};
    for (int k = 0; k < 3; ++k)
        Brass(b, 0.11f * static_cast<float>(k), 0.16f, NoteHz(notes[k]), 0.35f, k == 1 ? -0.2f : 0.2f, false);
    // The held note starts one step of 0.11 s after the third short one, continuing the run, and
    // ends at 1.33 s, inside the 1.6 s clip.
    Brass(b, 0.33f, 0.85f, NoteHz(84), 0.42f, 0.0f, true);
    // The chord under the held note.
    for (float n : {67.0f, 72.0f, 76.0f}) Brass(b, 0.33f, 0.8f, NoteHz(n), 0.14f, 0.0f, false);
    Bell(b, FramesOf(0.34f), NoteHz(96), 0.25f, 0.35f);
    Bell(b, FramesOf(0.5f), NoteHz(103), 0.15f, 0.3f);
}

void UpgradeChime(Buffer& b) {
    const float notes[] = {91, 96, 100, 103};
    for (int k = 0; k < 4; ++k)
        Bell(b, FramesOf(0.085f * static_cast<float>(k)), NoteHz(notes[k]), 0.55f - 0.06f * static_cast<float>(k),
             0.5f);
}

// Air rushing past: noise through a band that sweeps up and back down.
void Whoosh(Buffer& b) {
    Noise n(601);
    Biquad band(Biquad::Kind::BandPass, 300.0f, 0.9f);
    // In this recipe t is the fraction of the clip played, not seconds, so the sweep stretches
    // with the clip's length.
    const float length = Seconds(b.frames);
    for (int i = 0; i < b.frames; ++i) {
        const float t = Seconds(i) / length;
        // The filter is retuned every 32 frames instead of every frame to save work. The power 0.8
        // moves the top of the sweep, 2380 Hz, to about 42 percent of the clip, just before the
        // loudest point at the middle.
        if (i % 32 == 0) band.Set(Biquad::Kind::BandPass, 280.0f + 2100.0f * std::sin(kPi * std::pow(t, 0.8f)), 0.9f);
        const float env = std::pow(std::sin(kPi * t), 2.0f);
        b.AddPanned(i, band(n.Signed()) * env, 0.0f);
    }
}

void UiClick(Buffer& b) {
    Hiss tick{Noise(701)};
    for (int i = 0; i < b.frames; ++i) {
        const float t = Seconds(i);
        float v = Sine(2200.0f * t) * std::exp(-t / 0.008f) * 0.8f + Sine(1320.0f * t) * std::exp(-t / 0.014f) * 0.5f;
        if (i < 100) v += tick.Next() * (1.0f - static_cast<float>(i) / 100.0f);
        // Unlike in Strike, the ramp covers the tick as well, so the click starts from silence.
        b.AddPanned(i, v * std::min(1.0f, t / 0.0004f), 0.0f);
    }
}

// Rain on a roof: a soft hiss and hundreds of droplets, each a tiny falling tone, spread left to right.
void Rain(Buffer& b) {
    Noise n(801);
    OnePoleLowPass hissL(1800.0f), hissR(1800.0f);
    for (int i = 0; i < b.frames; ++i) b.Add(i, hissL(n.Signed()) * 0.35f, hissR(n.Signed()) * 0.35f);
    // For the 8 s clip this makes 1120 droplets. They start anywhere in it, and one that begins
    // near the end rings on at the start.
    const int drops = static_cast<int>(Seconds(b.frames) * 140.0f);
    for (int d = 0; d < drops; ++d) {
        const int at = static_cast<int>(n.Unit() * static_cast<float>(b.frames));
        const float hz = n.Range(1800.0f, 5200.0f);
        // About one droplet in twelve is a loud, near one; the rest stay in the background.
        const float gain = n.Unit() < 0.08f ? n.Range(0.35f, 0.6f) : n.Range(0.06f, 0.22f);
        const float pan = n.Signed() * 0.8f;
        const float decay = n.Range(0.003f, 0.009f);
        const int length = FramesOf(decay * 6.0f);
        for (int i = 0; i < length; ++i) {
            const float t = Seconds(i);
            // The phase hz·(t - 2t²) has the frequency hz·(1 - 4t), so the longest droplet, 54 ms,
            // falls by about a fifth.
            b.AddPanned(at + i, Sine(hz * (1.0f - 2.0f * t) * t) * std::exp(-t / decay) * gain, pan);
        }
    }
}

// ---- music ------------------------------------------------------------------------------------

constexpr float kBpm = 104.0f;
// Seconds per beat, about 0.577; a bar is about 2.31 s and a song of 16 bars about 36.9 s.
constexpr float kBeat = 60.0f / kBpm;
constexpr float kBar = 4.0f * kBeat;
constexpr int kBars = 16;

struct Chord {
    int bass;
    // Inverted so that every chord lies between notes 55 and 65, and the pad moves by small steps
    // when the chord changes.
    std::array<int, 3> pad;
    // In root position, so index 0 is the root for the arpeggio. Melody uses these only by their
    // place in the octave.
    std::array<int, 3> tones;
};

Chord ChordOf(char c) {
    switch (c) {
        case 'a': return {33, {57, 60, 64}, {57, 60, 64}};  // A minor
        case 'F': return {41, {57, 60, 65}, {53, 57, 60}};  // F
        case 'G': return {43, {55, 59, 62}, {55, 59, 62}};  // G
        case 'e': return {40, {55, 59, 64}, {52, 55, 59}};  // E minor
        case 'd': return {38, {57, 62, 65}, {50, 53, 57}};  // D minor
        case 'E': return {40, {56, 59, 64}, {52, 56, 59}};  // E
        default: return {36, {55, 60, 64}, {60, 64, 67}};   // C
    }
}

// Soft pad: two slightly detuned warm waves per ear, slow to rise and to fade.
void Pad(Buffer& b, float start, float length, int note, float gain) {
    const float hz = NoteHz(static_cast<float>(note));
    const int at = FramesOf(start);
    // The tail runs 0.6 s into the next bar, so chords cross over; the last bar's tail wraps to
    // the loop's start.
    const int frames = FramesOf(length + 0.6f);
    OnePoleLowPass lpL(1500.0f), lpR(1500.0f);
    for (int i = 0; i < frames; ++i) {
        const float t = Seconds(i);
        const float env = Adsr(t, length + 0.6f, 0.35f, 0.4f, 0.8f, 0.7f) * gain;
        // The third harmonic from the first (sin 3x = sin x (3 - 4 sin² x)).
        const float sl = Sine(hz * 0.9985f * t), sr = Sine(hz * 1.0015f * t);
        const float l = sl + 0.22f * sl * (3.0f - 4.0f * sl * sl) + 0.3f * Sine(2.0f * hz * 1.0007f * t);
        const float r = sr + 0.22f * sr * (3.0f - 4.0f * sr * sr) + 0.3f * Sine(2.0f * hz * 0.9993f * t);
        b.Add(at + i, lpL(l) * env, lpR(r) * env);
    }
}

void Bass(Buffer& b, float start, float length, int note, float gain) {
    const float hz = NoteHz(static_cast<float>(note));
    const int at = FramesOf(start);
    const int frames = FramesOf(length + 0.08f);
    // The factor per sample for a time constant of 0.12 s. It fades the second harmonic from 0.35,
    // so a note starts bright and turns round.
    const float k = std::exp(-1.0f / (0.12f * kRate));
    float over = 0.35f;
    for (int i = 0; i < frames; ++i) {
        const float t = Seconds(i);
        const float env = Pluck(t, 0.006f, 0.5f) * Adsr(t, length + 0.08f, 0.001f, 0.001f, 1.0f, 0.08f);
        const float v = Sine(hz * t) + over * Sine(2.0f * hz * t) + 0.1f * Sine(3.0f * hz * t);
        over *= k;
        b.AddPanned(at + i, v * env * gain, 0.0f);
    }
}

// Mallet on wood: the fundamental, a fourth-and-a-bit partial that dies fast, a knock.
void Marimba(Buffer& b, float start, int note, float gain, float pan) {
    const float hz = NoteHz(static_cast<float>(note));
    const int at = FramesOf(start);
    const int frames = FramesOf(0.9f);
    // Decays as per-sample factors: the music strikes thousands of these.
    const float k0 = std::exp(-1.0f / (0.28f * kRate)), k1 = std::exp(-1.0f / (0.05f * kRate)),
                k2 = std::exp(-1.0f / (0.012f * kRate));
    float e0 = 1, e1 = 0.3f, e2 = 0.08f;
    for (int i = 0; i < frames; ++i) {
        const float t = Seconds(i);
        float v = Sine(hz * t) * e0 + Sine(3.93f * hz * t) * e1;
        // From 0.08 the knock falls below this limit after about 80 ms; skipping it then saves a
        // table lookup for most of the note.
        if (e2 > 1e-4f) v += Sine(9.2f * hz * t) * e2;
        e0 *= k0;
        e1 *= k1;
        e2 *= k2;
        b.AddPanned(at + i, v * gain * std::min(1.0f, t / 0.0015f), pan);
    }
}

// A flute-like lead with a late vibrato and a quiet echo off to one side.
void Lead(Buffer& b, float start, float length, int note, float gain) {
    const float hz = NoteHz(static_cast<float>(note));
    const float echo = kBeat * 0.75f;
    // The second pass is the echo: the same note 0.75 beat (0.43 s) later, at 28 percent and to
    // the right. The phase restarts in each pass, so both have the same waveform.
    for (int copy = 0; copy < 2; ++copy) {
        const int at = FramesOf(start + (copy ? echo : 0.0f));
        const float g = copy ? gain * 0.28f : gain;
        const float pan = copy ? 0.55f : 0.0f;
        const int frames = FramesOf(length + 0.12f);
        float phase = 0;
        for (int i = 0; i < frames; ++i) {
            const float t = Seconds(i);
            const float vib = t > 0.2f ? 1.0f + 0.0045f * Sine(5.2f * t) * std::min(1.0f, (t - 0.2f) * 4.0f) : 1.0f;
            phase += hz * vib / kRate;
            const float v = Sine(phase) + 0.3f * Sine(2.0f * phase) + 0.08f * Sine(3.0f * phase);
            b.AddPanned(at + i, v * Adsr(t, length + 0.12f, 0.025f, 0.12f, 0.7f, 0.12f) * g, pan);
        }
    }
}

void Kick(Buffer& b, float start, float gain) {
    const int at = FramesOf(start);
    float phase = 0;
    for (int i = 0; i < FramesOf(0.3f); ++i) {
        const float t = Seconds(i);
        // The pitch drops from 136 Hz towards 46 Hz within a few hundredths of a second; that fall
        // is what makes the thud.
        phase += (46.0f + 90.0f * std::exp(-t / 0.03f)) / kRate;
        b.AddPanned(at + i, Sine(phase) * std::exp(-t / 0.14f) * gain * std::min(1.0f, t / 0.002f), 0.0f);
    }
}

void Snap(Buffer& b, float start, float gain, std::uint32_t seed) {
    Noise n(seed);
    Biquad band(Biquad::Kind::BandPass, 1900.0f, 0.8f);
    const int at = FramesOf(start);
    for (int i = 0; i < FramesOf(0.25f); ++i) {
        const float t = Seconds(i);
        const float v =
            band(n.Signed()) * std::exp(-t / 0.06f) * 1.6f + Sine(190.0f * t) * std::exp(-t / 0.035f) * 0.5f;
        b.AddPanned(at + i, v * gain, 0.1f);
    }
}

void Shaker(Buffer& b, float start, float gain, float decay, float pan, std::uint32_t seed) {
    Hiss hiss{Noise(seed)};
    Biquad high(Biquad::Kind::HighPass, 6500.0f, 0.7f);
    const int at = FramesOf(start);
    for (int i = 0; i < FramesOf(decay * 5.0f); ++i) {
        const float t = Seconds(i);
        b.AddPanned(at + i, high(hiss.Next()) * std::exp(-t / decay) * gain * std::min(1.0f, t / 0.004f), pan);
    }
}

struct Song {
    // Read by bar index, so it needs at least kBars letters.
    const char* chords;  // one letter per bar
    // Ascending, as Melody treats neighbouring entries as steps up or down.
    std::array<int, 8> scale;
    // Indices into Chord::tones, so 0 to 2, one for each eighth of a bar.
    std::array<int, 8> arp;
    int melodyFromBar;
    std::uint32_t seed;
    bool night;
};

// Rhythms of one bar of melody, in eighths.
const std::vector<std::vector<int>> kRhythms = {{2, 2, 2, 2}, {3, 1, 2, 2}, {2, 1, 1, 2, 2}, {4, 2, 2},
                                                {1, 1, 2, 4}, {2, 2, 4},    {3, 3, 2},       {2, 4, 2}};

void Melody(Buffer& b, float offset, const Song& song) {
    // One generator drives rhythm, steps and rests. Changing when any of them draws gives a
    // different tune from that point on.
    Noise n(song.seed);
    int index = 3;
    for (int bar = song.melodyFromBar; bar < kBars; ++bar) {
        const Chord chord = ChordOf(song.chords[bar]);
        // Phrases of four bars end on a long note.
        const bool phraseEnd = bar % 4 == 3;
        // Each rhythm adds up to eight eighths, which keeps the notes inside their bar. Rows 3 and
        // 5 are picked by position for the phrase endings, so the order of kRhythms matters.
        const std::vector<int>& rhythm =
            phraseEnd ? kRhythms[(n.Next() % 2) ? 3 : 5] : kRhythms[n.Next() % kRhythms.size()];
        int at = 0;
        for (std::size_t k = 0; k < rhythm.size(); ++k) {
            if (k == 0) {
                // A chord tone on the bar's first beat, the nearest to where the tune is.
                int best = index, bestDistance = 99;
                // Compares pitches modulo the octave; on a tie the lower entry wins. In kSunny's
                // first melody bar, an F chord, index 3 is note 67; entries 0, 4 and 5 fit, 4 is
                // nearest, and the bar opens on 69, written an octave higher.
                for (int s = 0; s < 8; ++s)
                    for (int tone : chord.tones)
                        if ((song.scale[static_cast<std::size_t>(s)] - tone) % 12 == 0 &&
                            std::abs(s - index) < bestDistance) {
                            best = s;
                            bestDistance = std::abs(s - index);
                        }
                index = best;
            } else {
                const int step = static_cast<int>(n.Next() % 5) - 2;
                // Steps are -2 to 2 with 0 turned into 1, so the tune moves on each time except
                // where the clamp holds it at an end of the scale.
                index = std::clamp(index + (step == 0 ? 1 : step), 0, 7);
            }
            // Now and then a breath instead of a note (never the phrase's last).
            const bool rest = k > 0 && k + 1 < rhythm.size() && n.Unit() < 0.12f;
            const float start = offset + static_cast<float>(bar) * kBar + static_cast<float>(at) * kBeat * 0.5f;
            const float length = static_cast<float>(rhythm[k]) * kBeat * 0.5f * 0.92f;
            if (!rest)
                Lead(b, start, length, song.scale[static_cast<std::size_t>(index)] + 12, song.night ? 0.12f : 0.14f);
            at += rhythm[k];
        }
    }
}

void Arrange(Buffer& b, float offset, const Song& song) {
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord chord = ChordOf(song.chords[bar]);
        const float t0 = offset + static_cast<float>(bar) * kBar;
        for (int note : chord.pad) Pad(b, t0, kBar, note, 0.075f);
        // Bass: the root on one and three, a fifth or an octave leading on.
        Bass(b, t0, kBeat * 1.6f, chord.bass, 0.3f);
        // Even bars answer with the octave, odd bars with the fifth. The night song shortens this
        // note to make room for another on beat four.
        Bass(b, t0 + 2.0f * kBeat, kBeat * (song.night ? 0.7f : 1.4f), chord.bass + (bar % 2 ? 7 : 12), 0.24f);
        if (song.night) Bass(b, t0 + 3.0f * kBeat, kBeat * 0.8f, chord.bass + 7, 0.22f);
        // Mallets: chord tones in eighths.
        for (int e = 0; e < 8; ++e) {
            const int tone = chord.tones[static_cast<std::size_t>(song.arp[static_cast<std::size_t>(e)])] + 12;
            const float accent = e % 2 == 0 ? 1.0f : 0.7f;
            Marimba(b, t0 + static_cast<float>(e) * kBeat * 0.5f, tone, 0.11f * accent, e % 2 ? 0.3f : -0.3f);
        }
        // Drums come in after the first two bars.
        const bool drums = bar >= 2;
        for (int e = 0; e < 8; ++e) {
            const float at = t0 + static_cast<float>(e) * kBeat * 0.5f;
            // A separate seed for each eighth, so successive shaker strokes are not identical
            // noise.
            const std::uint32_t seed = song.seed * 131u + static_cast<std::uint32_t>(bar * 8 + e);
            if (song.night) {
                if (e % 2 == 1) Shaker(b, at, 0.06f, 0.02f, 0.25f, seed);
            } else {
                Shaker(b, at, e % 2 ? 0.055f : 0.035f, 0.03f, -0.2f, seed);
            }
        }
        // Only kick and snap wait for the third bar; the shaker is already written by this point.
        if (!drums) continue;
        if (song.night) {
            Kick(b, t0, 0.42f);
            Kick(b, t0 + 1.5f * kBeat, 0.34f);
            Snap(b, t0 + 2.0f * kBeat, 0.13f, song.seed + static_cast<std::uint32_t>(bar));
        } else {
            Kick(b, t0, 0.42f);
            Kick(b, t0 + 2.0f * kBeat, 0.38f);
            if (bar % 2 == 1) Kick(b, t0 + 3.5f * kBeat, 0.26f);
            Snap(b, t0 + kBeat, 0.1f, song.seed + static_cast<std::uint32_t>(bar));
            // The offset 97 exceeds the number of bars, so this snap never shares a seed with the
            // one on beat two.
            Snap(b, t0 + 3.0f * kBeat, 0.1f, song.seed + 97u + static_cast<std::uint32_t>(bar));
        }
    }
    Melody(b, offset, song);
}

// C major, bright and bouncy.
const Song kSunny{"CaFGCeFGaFCGFGCC", {60, 62, 64, 67, 69, 72, 74, 76}, {0, 1, 2, 1, 0, 1, 2, 1}, 2, 901, false};
// Its relative minor, a little darker and syncopated, ending on G to lead back into the first.
const Song kNight{"aFCGaFCEFGeadGCG", {57, 60, 62, 64, 67, 69, 72, 74}, {0, 2, 1, 2, 0, 2, 1, 2}, 0, 902, true};

// Also the clips' length, so the wrap falls on a bar line.
constexpr float kSongSeconds = kBars * kBar;

void SunnyShift(Buffer& b) { Arrange(b, 0.0f, kSunny); }
void NightShift(Buffer& b) { Arrange(b, 0.0f, kNight); }
void Medley(Buffer& b) {
    Arrange(b, 0.0f, kSunny);
    // The first song's last notes ring into this one, and this one's wrap to the start of the
    // first.
    Arrange(b, kSongSeconds, kNight);
}

}  // namespace

namespace GameSounds {

AudioClipRef CoinClink(const std::string& kind) {
    // All four clip objects are created on the first call, whichever kind is asked for.
    static const AudioClipRef bitcoin = Make("coin-bitcoin", 1, 0.6f, 0.8f, &BitcoinClink);
    static const AudioClipRef ethereum = Make("coin-ethereum", 1, 0.7f, 0.8f, &EthereumClink);
    static const AudioClipRef dogecoin = Make("coin-dogecoin", 1, 0.45f, 0.8f, &DogecoinClink);
    static const AudioClipRef supercoin = Make("coin-supercoin", 1, 1.2f, 0.8f, &SupercoinClink);
    if (kind == "Ethereum") return ethereum;
    if (kind == "Dogecoin") return dogecoin;
    if (kind == "Supercoin") return supercoin;
    return bitcoin;
}

AudioClipRef NotesFlutter() {
    // The leading :: picks the recipe above; inside this function the plain name would find the
    // function itself.
    static const AudioClipRef clip = Make("notes-flutter", 1, 0.32f, 0.7f, &::NotesFlutter);
    return clip;
}
AudioClipRef CashRegister() {
    static const AudioClipRef clip = Make("cash-register", 1, 1.6f, 0.85f, &::CashRegister);
    return clip;
}
AudioClipRef PurchaseFanfare() {
    static const AudioClipRef clip = Make("purchase-fanfare", 1, 1.6f, 0.8f, &::PurchaseFanfare);
    return clip;
}
AudioClipRef UpgradeChime() {
    static const AudioClipRef clip = Make("upgrade-chime", 1, 1.3f, 0.75f, &::UpgradeChime);
    return clip;
}
AudioClipRef Whoosh() {
    static const AudioClipRef clip = Make("whoosh", 1, 0.45f, 0.6f, &::Whoosh);
    return clip;
}
AudioClipRef UiClick() {
    static const AudioClipRef clip = Make("ui-click", 1, 0.06f, 0.6f, &::UiClick);
    return clip;
}
AudioClipRef Rain() {
    static const AudioClipRef clip = Make("rain", 2, 8.0f, 0.6f, &::Rain, true);
    return clip;
}
AudioClipRef MusicSunnyShift() {
    static const AudioClipRef clip = Make("music-sunny-shift", 2, kSongSeconds, 0.8f, &SunnyShift, true);
    return clip;
}
AudioClipRef MusicNightShift() {
    static const AudioClipRef clip = Make("music-night-shift", 2, kSongSeconds, 0.8f, &NightShift, true);
    return clip;
}
AudioClipRef MusicMedley() {
    static const AudioClipRef clip = Make("music-medley", 2, 2.0f * kSongSeconds, 0.8f, &Medley, true);
    return clip;
}

}  // namespace GameSounds
