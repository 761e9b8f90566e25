// Plays one named clip of an animation component (a panel's show or hide move).
#pragma once
#include <string>
#include "platform/Component.h"
#include "platform/Ref.h"

class Animation;

class AnimationPlayer : public Component {
public:
    Ref<Animation> animation;
    // Empty plays the animation component's default clip.
    std::string name;

    void Play();
    void Stop();
    // Seconds; 0 without an animation component or clip.
    float ClipLength() const;
};
