// Switches a list of scene objects on or off together, at once or after a delay.
#pragma once
#include <vector>
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/tween/TweenEngine.h"

class ObjectsActivatorModule {
public:
    float enableDelay = 0.0f;
    float disableDelay = 0.0f;
    std::vector<Ref<GameObject>> switchedObjects;

    ObjectsActivatorModule() = default;
    ~ObjectsActivatorModule();
    ObjectsActivatorModule(const ObjectsActivatorModule&) = delete;
    ObjectsActivatorModule& operator=(const ObjectsActivatorModule&) = delete;

    // The last request wins: a pending delayed switch is cancelled first.
    void SetActiveObjects(bool isActive, bool isWithDelay);
    // Switches every object now, in list order (absent objects are skipped).
    void SetActiveObjects(bool isActive);

    bool HasPendingSwitch() const { return TweenEngine::IsActive(_activateSequence); }

private:
    TweenId _activateSequence{};
};
