// Writes 16-bit PCM stereo WAV files as the samples come, sizes filled in when closed.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False with the reason when the file cannot be made.
    bool Open(const std::filesystem::path& path, int sampleRate, std::string& error);
    // Interleaved stereo floats in -1..1 (clamped), rounded to 16 bits.
    bool Write(const float* stereo, int frames);
    // Fills in the header's sizes; false when the file could not be finished.
    bool Close();
    bool IsOpen() const { return _file != nullptr; }
    std::int64_t framesWritten() const { return _frames; }
    const std::filesystem::path& path() const { return _path; }

private:
    std::FILE* _file = nullptr;
    std::filesystem::path _path;
    std::int64_t _frames = 0;
    bool _failed = false;
};
