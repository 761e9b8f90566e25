// Keeps an object following a target along chosen axes only (a camera rig that moves but never bobs).
#pragma once
#include <glm/vec3.hpp>
#include "platform/Component.h"

struct CameraConstrains {
    bool IsMoveX = true;
    bool IsMoveY = false;
    bool IsMoveZ = true;
};

class CameraAxisMove : public Component {
public:
    enum class UpdateType { Fixed = 0, Normal = 1, Late = 2 };

    CameraConstrains cameraConstrains;
    Transform* Target = nullptr;
    UpdateType updateType = UpdateType::Late;

    void Awake() override;
    void OnEnable() override;
    void StartMoveCamera();
    void StopMoveCamera() { _isActiveCamera = false; }
    bool IsActiveCamera() const { return _isActiveCamera; }

private:
    Routine MoveCameraCorrutine();
    void Place();

    glm::vec3 _startPosition{0.0f};
    glm::vec3 _startTargetPosition{0.0f};
    bool _isActiveCamera = false;
    bool _awoken = false;
};
