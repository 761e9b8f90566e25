/*
 * Keeps one mixer for the whole process and decides which clock drives it. With a device open,
 * SDL's audio thread calls Pull, which mixes straight into SDL's buffer. Without one,
 * AdvanceGameTime turns elapsed seconds into frames and mixes them on the calling thread, writing
 * them to the WAV recording when one is open. The entry points share the state behind State(), and
 * the device handle is the switch between the two paths.
 */
#include "platform/audio/AudioEngine.h"
#include <SDL2/SDL.h>
#include <cmath>
#include <memory>
#include <vector>
#include "platform/audio/WavWriter.h"

namespace {

struct EngineState {
    AudioMixer mixer;
    SDL_AudioDeviceID device = 0;
    bool startedAudio = false;
    std::string driver;
    WavWriter recording;
    double frameDebt = 0;
    std::vector<float> buffer;

    EngineState() {
        mixer.AddBus(AudioEngine::kMusicBus);
        mixer.AddBus(AudioEngine::kEffectsBus);
    }
};

// Built on first call, so both buses exist before a device can pull.
EngineState& State() {
    static EngineState s;
    return s;
}

void SDLCALL Pull(void*, Uint8* stream, int bytes) {
    // SDL counts bytes; a stereo float frame takes 8, so 8192 bytes are 1024 frames.
    State().mixer.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

bool TryOpen(EngineState& s, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Remembered so that CloseDevice balances SDL's counted subsystem init exactly once.
    s.startedAudio = true;
    SDL_AudioSpec want{};
    want.freq = AudioMixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Pull;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes.
    s.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (s.device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.startedAudio = false;
        return false;
    }
    const char* name = SDL_GetCurrentAudioDriver();
    s.driver = name ? name : "";
    // SDL opens devices paused; Pull is called only after this.
    SDL_PauseAudioDevice(s.device, 0);
    return true;
}

}  // namespace

AudioMixer& AudioEngine::Mixer() { return State().mixer; }

bool AudioEngine::OpenDevice(std::string& error) {
    EngineState& s = State();
    if (s.device) return true;
    std::string first;
    if (TryOpen(s, first)) return true;
    // No sound card or server: the silent driver still paces the mix like a device would.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string second;
    if (TryOpen(s, second)) return true;
    error = "no audio device (" + first + "; dummy driver: " + second + ")";
    return false;
}

void AudioEngine::CloseDevice() {
    EngineState& s = State();
    // Closing first ends the callbacks, so the handle and subsystem go away with no Pull running.
    if (s.device) SDL_CloseAudioDevice(s.device);
    s.device = 0;
    if (s.startedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.startedAudio = false;
    s.driver.clear();
}

bool AudioEngine::HasDevice() { return State().device != 0; }
std::string AudioEngine::DeviceDriver() { return State().driver; }

void AudioEngine::SetDevicePaused(bool paused) {
    if (State().device) SDL_PauseAudioDevice(State().device, paused ? 1 : 0);
}

bool AudioEngine::StartRecording(const std::filesystem::path& path, std::string& error) {
    return State().recording.Open(path, AudioMixer::kSampleRate, error);
}

bool AudioEngine::StopRecording() { return State().recording.Close(); }
bool AudioEngine::IsRecording() { return State().recording.IsOpen(); }

bool AudioEngine::NeedsSamples() {
    const EngineState& s = State();
    return s.device != 0 || s.recording.IsOpen();
}

void AudioEngine::AdvanceGameTime(double seconds) {
    EngineState& s = State();
    if (s.device || seconds <= 0) return;
    // The fraction of a frame is carried over: 0.0167 s is 801.6 frames, so 801 are mixed now and
    // 0.6 waits; the next such step mixes 802.
    s.frameDebt += seconds * AudioMixer::kSampleRate;
    int frames = static_cast<int>(std::floor(s.frameDebt));
    s.frameDebt -= frames;
    if (!s.recording.IsOpen()) {
        // Nobody listens, so voices and fades move on without samples being made.
        s.mixer.Mix(nullptr, frames);
        return;
    }
    constexpr int kChunk = 4096;
    if (s.buffer.size() < static_cast<std::size_t>(kChunk) * 2) s.buffer.resize(static_cast<std::size_t>(kChunk) * 2);
    while (frames > 0) {
        const int n = frames < kChunk ? frames : kChunk;
        s.mixer.Mix(s.buffer.data(), n);
        s.recording.Write(s.buffer.data(), n);
        frames -= n;
    }
}

void AudioEngine::Reset() {
    EngineState& s = State();
    s.mixer.StopAll();
    // Also cancels a running fade, which would otherwise move the gain again.
    for (int b = 0; b < s.mixer.BusCount(); ++b) s.mixer.SetBusGain(b, 1.0f);
    s.mixer.TakeMeter();
    s.frameDebt = 0;
}
