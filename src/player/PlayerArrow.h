// The arrow at the player's feet that points to the nearest target (a building to buy, the trader).
#pragma once
#include <optional>
#include <vector>
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

class Building;
class GameObject;
class Transform;

class PlayerArrow : public Component {
public:
    Ref<GameObject> visual;
    float minDistance = 2.0f;

    void Enable(Building* building);
    // A target that goes away when its own event fires (the trader's reward start).
    void Enable(Transform* target, Event<>& onRemove);
    void Enable(Transform* target);
    void RemoveTarget(Transform* target);
    void Disable();
    void SetActiveVisual(bool isActive);
    void StartLookAt();
    void StopLookAt();

    // The nearest target; among equally near ones, the one added first. Null without targets.
    Transform* Target() const;
    int TargetCount() const { return targetBuildings ? static_cast<int>(targetBuildings->size()) : 0; }
    bool IsActive() const { return _isActive; }

private:
    struct Entry {
        Transform* target;
        Ref<GameObject> owner;
    };
    Routine RotateRoutine();
    void DropDestroyed();

    std::optional<std::vector<Entry>> targetBuildings;
    RoutineHandle _rotateRoutine;
    bool _isActive = false;
};
