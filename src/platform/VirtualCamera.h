// A camera set-up the camera brain can switch to: a pose, optional follow and look-at targets
// and a priority (the highest-priority enabled one is live).
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include "platform/Component.h"
#include "platform/Ref.h"

class GameObject;

// Where a camera is and what it sees.
struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;
};

class VirtualCamera : public Component {
public:
    int Priority = 10;
    float fieldOfView = 60.0f;
    // With a follow target the camera sits at target + followOffset (world axes) and keeps
    // its own rotation unless it also has a look-at target.
    Ref<GameObject> follow;
    glm::vec3 followOffset{0.0f, 12.0f, -9.0f};
    Ref<GameObject> lookAt;

    CameraPose State() const;
    // Order of the last enabling: among equal priorities the most recently enabled wins.
    unsigned long long activationStamp() const { return _stamp; }

    void OnEnable() override;
    void OnDisable() override;
    ~VirtualCamera() override;

    // The live camera among the enabled ones of the given scene, or null.
    static VirtualCamera* Live(const Scene* scene);

private:
    unsigned long long _stamp = 0;
};
