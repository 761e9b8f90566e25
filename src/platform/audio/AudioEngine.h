// Where the mix goes: SDL's audio device, whose thread pulls it; or, with no device (headless
// runs), the frame loop mixes each frame's length of game time, into a WAV file if asked.
#pragma once
#include <filesystem>
#include <string>
#include "platform/audio/AudioMixer.h"

class AudioEngine {
public:
    static AudioMixer& Mixer();

    // The game's bus names; AudioSource's outputBus takes one of them.
    static constexpr const char* kMusicBus = "Music";
    static constexpr const char* kEffectsBus = "Effects";

    // Opens the default audio device at 48 kHz stereo, else SDL's silent "dummy" driver;
    // false (silence, mixed in game time) when neither opens.
    static bool OpenDevice(std::string& error);
    static void CloseDevice();
    static bool HasDevice();
    // The driver the device runs on ("pulseaudio", "dummy", ...); empty without one.
    static std::string DeviceDriver();
    // While the app is paused the device stops pulling (and the mix stands still).
    static void SetDevicePaused(bool paused);

    // The game-time mix goes into this file (48 kHz, stereo, 16-bit) until StopRecording.
    static bool StartRecording(const std::filesystem::path& path, std::string& error);
    // Finishes the file; false when it could not be finished.
    static bool StopRecording();
    static bool IsRecording();

    // One frame's unscaled length: mixed now on the game thread unless a device mixes.
    static void AdvanceGameTime(double seconds);
    // Whether anything hears the mix, so clips need their samples.
    static bool NeedsSamples();

    // Tests: every voice stopped, bus gains back at 1, the game-time clock at zero.
    static void Reset();
};
