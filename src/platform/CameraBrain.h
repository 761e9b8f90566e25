// Drives the camera on its own object from the live virtual camera, blending on a switch.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/VirtualCamera.h"

class CameraBrain : public Component {
public:
    // Seconds of an ease-in-out blend when the live virtual camera changes.
    float defaultBlend = 1.0f;

    void Start() override;
    void LateUpdate() override;
    // One step of the brain; LateUpdate calls it with the unscaled frame time, so a paused
    // game still finishes a blend.
    void Step(float dt);

    VirtualCamera* ActiveVirtualCamera() const { return _live.Get(); }
    bool IsBlending() const { return _blendTime < _blendDuration; }

private:
    void Apply(const CameraPose& pose);

    Ref<VirtualCamera> _live;
    CameraPose _from;
    float _blendTime = 0;
    float _blendDuration = 0;
    bool _hasLive = false;
};
