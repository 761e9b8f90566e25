// One fire of the power cut's scenery: a touch of the extinguisher puts it out a moment later;
// F lights every fire of its group again (a development aid).
#pragma once
#include <vector>
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/tween/Tween.h"

class Animation;
class GameObject;

class FireController : public Component {
public:
    ~FireController() override;

    Ref<Animation> fireAnimation;
    // The fires lit again by F.
    std::vector<GameObject*> foreObjects;
    // Seconds from the touch to the fire going out.
    float disableDelay = 1.5f;

    void DisableFire();
    bool IsGoingOut() const { return _goingOut.IsActive(); }

    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnDisable() override;

private:
    Sequence _goingOut;
};
