// The mixer's callback with 32 voices (the music and a shower of coins, notes and chimes, some
// pitched, a snapshot fading) against its budget of a tenth of the buffer's time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>
#include "content/GameSounds.h"
#include "platform/audio/AudioMixer.h"

int main() {
    constexpr int kVoices = 32;
    constexpr int kBuffer = 1024;  // frames per callback, what the game asks SDL for
    constexpr int kCallbacks = 4000;
    AudioMixer mixer;
    const int music = mixer.AddBus("Music");
    const int effects = mixer.AddBus("Effects");
    const AudioClipRef clips[] = {GameSounds::CoinClink("Exchange"),
                                  GameSounds::CoinClink("Ethereum"),
                                  GameSounds::CoinClink("Dogecoin"),
                                  GameSounds::NotesFlutter(),
                                  GameSounds::CashRegister(),
                                  GameSounds::UpgradeChime(),
                                  GameSounds::Rain()};
    for (const AudioClipRef& c : clips) c->Render();
    const AudioClipRef song = GameSounds::MusicSunnyShift();
    song->Render();
    mixer.Play(song, {.bus = music, .volume = 0.45f, .loop = true});
    for (int v = 1; v < kVoices; ++v) {
        const AudioClipRef& c = clips[static_cast<std::size_t>(v) % std::size(clips)];
        // Every voice loops so all 32 sound for the whole run; a third of them pitched.
        mixer.Play(c, {.bus = effects,
                       .volume = 0.5f,
                       .pitch = v % 3 == 0 ? 1.06f : 1.0f,
                       .pan = (v % 5 - 2) * 0.3f,
                       .loop = true});
    }
    std::vector<float> out(static_cast<std::size_t>(kBuffer) * 2);
    for (int i = 0; i < 200; ++i) mixer.Mix(out.data(), kBuffer);  // warm up

    std::vector<double> us;
    us.reserve(kCallbacks);
    for (int i = 0; i < kCallbacks; ++i) {
        // A snapshot moving now and then, as the music fades for a panel.
        if (i % 500 == 0) mixer.TransitionTo({"duck", {{"Music", i % 1000 == 0 ? 0.3f : 1.0f}}}, 0.5f);
        const auto start = std::chrono::steady_clock::now();
        mixer.Mix(out.data(), kBuffer);
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(us.begin(), us.end());
    const double median = us[us.size() / 2];
    const double p99 = us[us.size() * 99 / 100];
    const double bufferUs = 1e6 * kBuffer / AudioMixer::kSampleRate;
    const double budget = bufferUs * 0.1;
    const AudioMixer::Meter meter = mixer.TakeMeter();
    std::printf(
        "audio: voices=%d callback_us=%.1f budget_us=%.1f (p99 %.1f us, buffer %d frames = %.0f us, "
        "peak %.3f, clipped %lld, %s)\n",
        mixer.ActiveVoiceCount(), median, budget, p99, kBuffer, bufferUs, static_cast<double>(meter.peak),
        meter.clippedSamples, median < budget ? "within budget" : "OVER BUDGET");
    return median < budget ? 0 : 1;
}
