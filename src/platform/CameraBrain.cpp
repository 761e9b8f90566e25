/*
 * Makes the camera on this object follow the scene's live virtual camera, placing it at Start with
 * zero time and again in each LateUpdate. When the live camera changes, Step stores the present
 * pose and eases from it to the new camera's pose, which Apply writes to the transform and the
 * lens.
 */
#include "platform/CameraBrain.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"

void CameraBrain::Start() { Step(0); }

void CameraBrain::LateUpdate() { Step(Time::unscaledDeltaTime()); }

void CameraBrain::Step(float dt) {
    VirtualCamera* live = VirtualCamera::Live(&scene());
    if (!live) {
        // The camera stays where it is, and the next live camera is cut to, not blended.
        _hasLive = false;
        _live = nullptr;
        return;
    }
    if (live != _live.Get()) {
        // Blend from where the camera is now, so a switch during a blend stays smooth.
        const Transform& t = transform();
        _from.position = t.position();
        _from.rotation = t.rotation();
        const Camera* cam = gameObject().GetComponent<Camera>();
        _from.fieldOfView = cam ? cam->fieldOfView : live->fieldOfView;
        _blendDuration = _hasLive ? defaultBlend : 0.0f;
        _blendTime = 0;
        _live = live;
        _hasLive = true;
    }
    const CameraPose target = live->State();
    // Also keeps a zero duration out of the division below.
    if (_blendTime >= _blendDuration) {
        Apply(target);
        return;
    }
    _blendTime += dt;
    const float x = glm::clamp(_blendTime / _blendDuration, 0.0f, 1.0f);
    // Smoothstep, with no speed at either end: x = 0.25 gives 0.0625 * 2.5, about 0.16.
    const float k = x * x * (3 - 2 * x);
    CameraPose pose;
    pose.position = glm::mix(_from.position, target.position, k);
    pose.rotation = glm::slerp(_from.rotation, target.rotation, k);
    pose.fieldOfView = glm::mix(_from.fieldOfView, target.fieldOfView, k);
    Apply(pose);
}

void CameraBrain::Apply(const CameraPose& pose) {
    transform().SetPosition(pose.position);
    transform().SetRotation(pose.rotation);
    if (Camera* cam = gameObject().GetComponent<Camera>()) cam->fieldOfView = pose.fieldOfView;
}
