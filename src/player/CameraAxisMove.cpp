/*
 * Moves its object by the offset its target has travelled since Awake(), on the enabled axes only.
 * Enabling it starts a routine that calls Place() and then waits for the chosen update step, until
 * StopMoveCamera() clears the shared flag.
 */
#include "player/CameraAxisMove.h"
#include "platform/Transform.h"

void CameraAxisMove::Awake() {
    if (Target) _startTargetPosition = Target->position();
    _startPosition = transform().position();
    _isActiveCamera = false;
    _awoken = true;
}

void CameraAxisMove::OnEnable() {
    if (!_awoken) Awake();
    StartMoveCamera();
}

void CameraAxisMove::StartMoveCamera() {
    StartRoutine([this]() -> Routine { return MoveCameraCorrutine(); });
}

void CameraAxisMove::Place() {
    if (!Target) return;
    const glm::vec3 t = Target->position();
    glm::vec3 p = _startPosition;
    // A target gone from x 2 to 5 with a camera start of 10 gives 5 - 2 + 10 = 13; a disabled axis
    // keeps its start value.
    if (cameraConstrains.IsMoveX) p.x = t.x - _startTargetPosition.x + _startPosition.x;
    if (cameraConstrains.IsMoveY) p.y = t.y - _startTargetPosition.y + _startPosition.y;
    if (cameraConstrains.IsMoveZ) p.z = t.z - _startTargetPosition.z + _startPosition.z;
    transform().SetPosition(p);
}

Routine CameraAxisMove::MoveCameraCorrutine() {
    _isActiveCamera = true;
    while (_isActiveCamera) {
        Place();
        switch (updateType) {
            case UpdateType::Fixed: co_await WaitForFixedUpdate(); break;
            case UpdateType::Normal: co_await NextFrame(); break;
            case UpdateType::Late: co_await WaitForEndOfFrame(); break;
        }
    }
}
