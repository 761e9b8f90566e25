// A short scripted scene: tracks that switch objects on for a stretch of time or move them along a line,
// all played together from time 0 to the end of the longest track.
#pragma once
#include <vector>
#include <glm/vec3.hpp>
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

class GameObject;

class Timeline : public Component {
public:
    // The object is switched on when the play reaches start and off duration seconds later;
    // between those moments others may switch it as they like.
    struct ActivationTrack {
        Ref<GameObject> target;
        float start = 0;
        float duration = 0;
        bool _on = false;
    };
    // The object's world position goes from `from` to `to` over the stretch (linearly); it stays
    // at `to` afterwards.
    struct MoveTrack {
        Ref<GameObject> target;
        float start = 0;
        float duration = 0;
        glm::vec3 from{0};
        glm::vec3 to{0};
    };

    std::vector<ActivationTrack> activations;
    std::vector<MoveTrack> moves;
    bool playOnAwake = false;
    // Raised when a play reaches its end (not when stopped).
    Event<> OnStopped;

    // From the start again, also while playing.
    void Play();
    // Leaves every object as it is now.
    void Stop();
    bool IsPlaying() const { return _playing; }
    // Seconds into the play; 0 when stopped.
    float time() const { return _time; }
    float duration() const;

    void Awake() override;
    void Update() override;

private:
    void Evaluate(float t, bool force);
    bool _playing = false;
    float _time = 0;
};
