/*
 * Keeps a list of enabled cameras and picks the live one by priority, then by latest enabling.
 * OnEnable and OnDisable maintain the list, Live searches it, and State works out a camera's pose
 * at the moment of the call.
 */
#include "platform/VirtualCamera.h"
#include <algorithm>
#include <vector>
#include "platform/GameObject.h"
#include "platform/Transform.h"

namespace {
std::vector<VirtualCamera*>& Enabled() {
    static std::vector<VirtualCamera*> cams;
    return cams;
}
unsigned long long g_stamp = 0;
}  // namespace

// Also removed here, so the list holds no dangling pointer if OnDisable was not called first.
VirtualCamera::~VirtualCamera() { std::erase(Enabled(), this); }

void VirtualCamera::OnEnable() {
    // Renewed even when the camera is already listed, which moves it ahead of equals.
    _stamp = ++g_stamp;
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void VirtualCamera::OnDisable() { std::erase(Enabled(), this); }

CameraPose VirtualCamera::State() const {
    CameraPose pose;
    const Transform& t = transform();
    pose.position = t.position();
    pose.rotation = t.rotation();
    pose.fieldOfView = fieldOfView;
    if (GameObject* f = follow.Get()) pose.position = f->transform().position() + followOffset;
    if (GameObject* l = lookAt.Get()) {
        // Measured from the followed position, so follow has to be applied first.
        const glm::vec3 dir = l->transform().position() - pose.position;
        if (glm::dot(dir, dir) > 1e-8f) {
            const glm::vec3 fwd = glm::normalize(dir);
            glm::vec3 up(0, 1, 0);
            if (std::abs(glm::dot(fwd, up)) > 0.999f) up = glm::vec3(0, 0, 1);
            // Left-handed basis: right = up x forward.
            const glm::vec3 right = glm::normalize(glm::cross(up, fwd));
            const glm::vec3 realUp = glm::cross(fwd, right);
            pose.rotation = glm::quat_cast(glm::mat3(right, realUp, fwd));
        }
    }
    return pose;
}

VirtualCamera* VirtualCamera::Live(const Scene* scene) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : Enabled()) {
        // A null scene means cameras of all scenes compete.
        if (scene && &c->scene() != scene) continue;
        if (!best || c->Priority > best->Priority || (c->Priority == best->Priority && c->_stamp > best->_stamp))
            best = c;
    }
    return best;
}
