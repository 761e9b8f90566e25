/*
 * Drives a target's scale and alpha from whichever listed clip its Animation is playing.
 * LateUpdate finds the clip, passes its normalized time to Apply and remembers its name. Once no
 * listed clip plays, it applies the end pose a single time and then leaves the element alone.
 */
#include "platform/ui/UiClipAnimation.h"
#include <algorithm>
#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/ui/CanvasGroup.h"

UiClipAnimation::Pose UiClipAnimation::PopIn(const std::string& clip) {
    Pose p;
    p.clip = clip;
    p.fromScale = glm::vec3(0.8f);
    p.toScale = glm::vec3(1.0f);
    p.fromAlpha = 0.0f;
    p.toAlpha = 1.0f;
    // This curve overshoots, so the panel briefly grows past full size before it settles.
    p.ease = Ease::OutBack;
    return p;
}

UiClipAnimation::Pose UiClipAnimation::PopOut(const std::string& clip) {
    Pose p;
    p.clip = clip;
    p.fromScale = glm::vec3(1.0f);
    p.toScale = glm::vec3(0.85f);
    p.fromAlpha = 1.0f;
    p.toAlpha = 0.0f;
    p.ease = Ease::InQuad;
    return p;
}

const UiClipAnimation::Pose* UiClipAnimation::FindPose(const std::string& clip) const {
    for (const Pose& p : poses)
        if (p.clip == clip) return &p;
    return nullptr;
}

void UiClipAnimation::Apply(const Pose& pose, float t) {
    GameObject* go = target ? target.Get() : &gameObject();
    if (!go) return;
    const float e = EaseValue(pose.ease, std::clamp(t, 0.0f, 1.0f));
    // Scale is left unclamped so an overshoot shows: at an eased value of 1.1, 0.8 to 1 gives
    // 1.02, while the alpha below is held at 1.
    go->transform().SetLocalScale(pose.fromScale + (pose.toScale - pose.fromScale) * e);
    CanvasGroup* group = go->GetComponent<CanvasGroup>();
    if (!group) group = go->AddComponent<CanvasGroup>();
    group->alpha = std::clamp(pose.fromAlpha + (pose.toAlpha - pose.fromAlpha) * e, 0.0f, 1.0f);
}

void UiClipAnimation::LateUpdate() {
    const Animation* a = animation.Get();
    if (!a) return;
    std::string playing;
    // If several listed clips play at once, the last in the list wins.
    for (const Pose& p : poses)
        if (a->IsPlaying(p.clip)) playing = p.clip;
    if (!playing.empty()) {
        // The name was taken from poses, so the lookup cannot return null.
        Apply(*FindPose(playing), a->normalizedTime());
        _lastClip = playing;
        return;
    }
    // A clip that just ended leaves the element at its end pose; a stopped one too.
    if (!_lastClip.empty()) {
        if (const Pose* p = FindPose(_lastClip)) Apply(*p, 1.0f);
        // Forgetting the clip lets other code change the scale and alpha afterwards without being
        // overwritten each frame.
        _lastClip.clear();
    }
}
