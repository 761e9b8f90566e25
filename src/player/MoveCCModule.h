// Joystick walking: camera-relative steps at the upgradable speed, a smooth turn towards the walking direction.
#pragma once
#include <glm/vec2.hpp>
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/tween/Tween.h"
#include "upgrades/ObjectData.h"
#include "upgrades/PlayerMoveUpgradeStage.h"
#include "upgrades/UpgradableBase.h"
#include "upgrades/UpgradeStageSettings.h"

class CharacterController;
class FixedJoystick;

class MoveCCModule : public UpgradableBase<ObjectData, PlayerMoveUpgradeStage, PlayerMoveUpgradeSettings> {
public:
    MoveCCModule() { rotateTime = 0.1f; }
    ~MoveCCModule() override;

    Ref<CharacterController> characterController;
    Event<float> OnMove;
    Event<> OnStartMove;
    Event<> OnStopMove;

    // Units per second and seconds, from the current level.
    float speed = 0.0f;
    float rotateTime = 0.1f;

    void Init(FixedJoystick* joystick, Component* owner);
    void StartMove();
    void StopMove();
    // One step; direction is the normalised joystick input.
    void Move(glm::vec2 direction);
    bool IsMove() const { return _isMove; }

    void Initialize() override;
    std::shared_ptr<SaveRecord> GetData() override;
    void LoadConfig() override;
    std::vector<UpgradeDescription> GetUpgradeDescription() override;
    void SetCharacteristics();
    UpgradeButtonType ButtonType() const override { return UpgradeButtonType::Default; }
    bool IsNotAbleToBuy() const override { return false; }
    // A free level changes the walk too (setting a level alone would not).
    void FreeUpgrade() override;

protected:
    void LoadData() override;
    void OnUpgradeHandler() override;

private:
    Routine MoveRoutine();
    void Unsubscribe();

    Ref<FixedJoystick> _joystick;
    Transform* _transform = nullptr;
    Component* _owner = nullptr;
    Ref<Component> _ownerRef;
    Tween _rotateTweener;
    RoutineHandle _moveRoutine;
    bool _isMove = false;
    EventHandlerId _startId = 0;
    EventHandlerId _endId = 0;
};
