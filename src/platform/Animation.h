// Plays named clips of known length (panel show/hide, small decorative moves).
#pragma once
#include <string>
#include <vector>
#include "platform/Component.h"
#include "platform/Event.h"

// One clip: its name, length in seconds and whether it repeats.
struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
};

class Animation : public Component {
public:
    // The clip Play() without a name starts; the first added clip unless set.
    std::string clip;
    bool playAutomatically = false;
    // Raised with the clip's name when a non-looping clip reaches its end.
    Event<const std::string&> OnClipEnd;

    void AddClip(const std::string& name, float length, bool loop = false);
    const AnimationClip* GetClip(const std::string& name) const;
    float GetClipLength(const std::string& name) const;
    const std::vector<AnimationClip>& clips() const { return _clips; }

    // False (and nothing plays) when there is no clip of that name.
    bool Play();
    bool Play(const std::string& name);
    void Stop();
    void Stop(const std::string& name);
    bool isPlaying() const { return !_playing.empty(); }
    bool IsPlaying(const std::string& name) const { return isPlaying() && _playing == name; }
    // Seconds into the playing clip; 0 when stopped.
    float time() const { return _time; }
    // 0 … 1 through the playing clip.
    float normalizedTime() const;

    void OnEnable() override;
    void Update() override;

private:
    std::vector<AnimationClip> _clips;
    std::string _playing;
    float _time = 0;
};
