/*
 * Forwards play, stop and length requests to an animation component, choosing the named clip or,
 * for an empty name, the default. Without a component, calls do nothing and the length is 0.
 */
#include "services/AnimationPlayer.h"
#include "platform/Animation.h"
#include "platform/Debug.h"

void AnimationPlayer::Play() {
    Animation* a = animation.Get();
    if (!a) return;
    if (name.empty()) {
        a->Play();
        return;
    }
    Debug::Log(name);
    a->Play(name);
}

void AnimationPlayer::Stop() {
    Animation* a = animation.Get();
    if (!a) return;
    if (name.empty()) a->Stop();
    else a->Stop(name);
}

float AnimationPlayer::ClipLength() const {
    const Animation* a = animation.Get();
    if (!a) return 0.0f;
    return a->GetClipLength(name.empty() ? a->clip : name);
}
