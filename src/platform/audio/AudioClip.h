// A sound in memory: 48 kHz float samples, mono or stereo, made on first need by its generator.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AudioClip {
public:
    static constexpr int kSampleRate = 48000;
    // Fills `samples` (frames × channels, interleaved, already sized and zeroed).
    using Generator = std::function<void(std::vector<float>& samples, int channels, int frames)>;

    // Length known up front; the samples are made when first asked for, so a run that never
    // hears the clip (a headless test) never pays for it.
    AudioClip(std::string name, int channels, int frames, Generator generator);
    AudioClip(std::string name, int channels, std::vector<float> samples);

    const std::string& name() const { return _name; }
    int channels() const { return _channels; }
    int frames() const { return _frames; }
    // Seconds.
    float length() const { return static_cast<float>(_frames) / static_cast<float>(kSampleRate); }

    // Makes the samples now (game thread; the mixer never makes them itself).
    void Render() const;
    bool IsRendered() const { return _rendered; }
    // Null until rendered.
    const float* Samples() const { return _rendered ? _samples.data() : nullptr; }

private:
    std::string _name;
    int _channels;
    int _frames;
    mutable Generator _generator;
    mutable std::vector<float> _samples;
    mutable bool _rendered = false;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;
