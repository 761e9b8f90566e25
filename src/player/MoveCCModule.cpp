/*
 * Walks the character while the joystick is held and turns it towards its path. Init subscribes to
 * the joystick and prepares one reusable turn tween; a press then starts a routine on the owner
 * that calls Move at each fixed update, and a release stops it. Speed and turn time come from the
 * current upgrade stage through SetCharacteristics, which runs after each step that can change the
 * level.
 */
#include "player/MoveCCModule.h"
#include <cmath>
#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include "platform/Camera.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/input/FixedJoystick.h"
#include "platform/physics/CharacterController.h"
#include "platform/tween/Tweens.h"
#include "upgrades/ProjectGameSettings.h"
#include "upgrades/UpgradeDescription.h"

MoveCCModule::~MoveCCModule() {
    Unsubscribe();
    _rotateTweener.Kill();
}

void MoveCCModule::Unsubscribe() {
    if (FixedJoystick* j = _joystick.Get()) {
        if (_startId) j->OnStartMove.Unsubscribe(_startId);
        if (_endId) j->OnEndMove.Unsubscribe(_endId);
    }
    _startId = _endId = 0;
}

void MoveCCModule::Init(FixedJoystick* joystick, Component* owner) {
    // Drops the handlers of an earlier joystick first, so a second Init does not make one press
    // start the walk twice.
    Unsubscribe();
    _joystick = joystick;
    _owner = owner;
    _ownerRef = owner;
    _transform = owner ? &owner->transform() : &transform();
    if (joystick) {
        _startId = joystick->OnStartMove.Subscribe([this] { StartMove(); });
        _endId = joystick->OnEndMove.Subscribe([this] { StopMove(); });
    }
    _rotateTweener.Kill();
    // One look-at tween, reused for every turn: its end is moved and it is restarted.
    _rotateTweener = DOLookAt(*_transform, glm::vec3(0.0f), rotateTime);
    _rotateTweener.SetEase(Ease::Linear).SetAutoKill(false).SetUpdate(UpdateType::Fixed);
    // Stays paused until Move gives it a real point to look at; the zero vector above is only a
    // placeholder.
    _rotateTweener.Pause();
    // A finger already down when the game starts would otherwise only walk after lifting it.
    if (joystick && joystick->IsHeld()) StartMove();
}

void MoveCCModule::StartMove() {
    _isMove = true;
    OnStartMove.Invoke();
    Component* owner = _ownerRef.Get();
    if (!owner) return;
    // Two routines running side by side would each take a step per fixed update and double the
    // speed.
    if (_moveRoutine) owner->StopRoutine(_moveRoutine);
    _moveRoutine = owner->StartRoutine([this]() -> Routine { return MoveRoutine(); });
}

void MoveCCModule::StopMove() {
    _isMove = false;
    OnStopMove.Invoke();
    if (Component* owner = _ownerRef.Get(); owner && _moveRoutine) owner->StopRoutine(_moveRoutine);
    _moveRoutine.Reset();
}

// The loop has no end of its own and relies on StopMove or a restart to stop it. A missing
// joystick counts as no input.
Routine MoveCCModule::MoveRoutine() {
    for (;;) {
        glm::vec2 d(0.0f);
        if (FixedJoystick* j = _joystick.Get()) d = j->Direction();
        // Any tilt walks at full speed: (0.3, 0.4) becomes (0.6, 0.8), and with speed 5 that is a
        // step of 3 and 4 units per second. The test keeps a zero vector from being normalised
        // into NaN.
        if (glm::dot(d, d) > 0.0f) d = glm::normalize(d);
        Move(d);
        co_await WaitForFixedUpdate();
    }
}

void MoveCCModule::Move(glm::vec2 direction) {
    // Follows the input itself, so IsMove turns false when the stick is held in the centre even
    // though the routine goes on.
    _isMove = glm::dot(direction, direction) >= 9.9999994e-11f;
    Camera* cam = Camera::main();
    // Only the camera's heading is used, so a camera looking down neither slows the walk nor tilts
    // it into the ground.
    const float heading = cam ? cam->transform().eulerAngles().y : 0.0f;
    const glm::vec3 v =
        Transform::Euler(glm::vec3(0.0f, heading, 0.0f)) * glm::vec3(direction.x * speed, 0.0f, direction.y * speed);
    CharacterController* cc = characterController.Get();
    if (cc) cc->SimpleMove(v);
    else if (_transform) _transform->SetPosition(_transform->position() + v * Time::fixedDeltaTime());

    const glm::vec3 flat(v.x, 0.0f, v.z);
    if (_transform && glm::dot(flat, flat) > 0.0f) {
        const glm::vec3 fwd = _transform->forward();
        // Rounding can push the product of two unit vectors just past 1, where acos would return
        // NaN.
        const float cosine = glm::clamp(glm::dot(glm::normalize(fwd), glm::normalize(flat)), -1.0f, 1.0f);
        const float angle = glm::degrees(std::acos(cosine));
        if (angle > 1e-6f) {
            // The point to look at moves along with the character, so it is set anew at each step.
            // Passing rotateTime again lets an upgraded turn time reach the reused tween.
            _rotateTweener.ChangeEndValue(_transform->position() + flat, rotateTime, true);
            _rotateTweener.Restart();
        }
    }
    // With a controller this reports the velocity it has, which may differ from the one asked for.
    // Standing still with the stick held is reported too.
    if (OnMove.HandlerCount() > 0) OnMove.Invoke(cc ? glm::length(cc->velocity()) : glm::length(v));
}

void MoveCCModule::LoadConfig() {
    ProjectGameSettings* settings = ProjectServerInterface::GetGameSettings();
    if (!settings) return;
    const auto& character = settings->gameplaySettings.upgrades.upgradeTable.character;
    UpgradeSettings.StartSpeed = character.startSpeed;
    UpgradeSettings.UpgradeStatValueStep = character.defaultSpeedUpgrade;
    UpgradeSettings.StartPrice = character.speedUpgradePrice.startUpgradePrice;
    // The cast drops the fraction, so a period of 2.9 counts as 2.
    UpgradeSettings.SetIncreaseXAdditionPeriod(static_cast<int>(character.speedUpgradePrice.stepUpgradeIncrease));
    UpgradeSettings.IncreaseXAdditionValue = character.speedUpgradePrice.stageIncrease;
    UpgradeSettings.PriceX = character.speedUpgradePrice.startStep;
}

void MoveCCModule::LoadData() {
    UpgradableBase::LoadData();
    SetCharacteristics();
}

void MoveCCModule::Initialize() {
    UpgradableBase::Initialize();
    Data = std::make_shared<ObjectData>();
    // The new level 0 record replaces whatever Data held after the base step, and the speed is
    // read only once it is in place.
    Data->level = 0;
    Data->price = CurrentPrice();
    SetCharacteristics();
}

std::shared_ptr<SaveRecord> MoveCCModule::GetData() { return UpgradableBase::GetData(); }

void MoveCCModule::OnUpgradeHandler() {
    UpgradableBase::OnUpgradeHandler();
    SetCharacteristics();
}

void MoveCCModule::FreeUpgrade() {
    UpgradableBase::FreeUpgrade();
    SetCharacteristics();
}

void MoveCCModule::SetCharacteristics() {
    // Without a stage the former speed and turn time stay in force.
    if (PlayerMoveUpgradeStage* stage = CurrentStage()) {
        speed = stage->MoveSpeed();
        rotateTime = stage->RotateTime();
    }
}

std::vector<UpgradeDescription> MoveCCModule::GetUpgradeDescription() {
    // The line shows the speed actually walked at.
    return {UpgradeDescription{"速度:", fmt::format("{}", speed),
                               "(+" + fmt::format("{}", CurrentUpgradeSettings().UpgradeStatValueStep) + ")"}};
}
