/*
 * Converts between world and screen through one view-projection matrix, and keeps a shared list of
 * enabled cameras from which main() chooses. OnEnable and OnDisable maintain that list, so its
 * order is the order of enabling.
 */
#include "platform/Camera.h"
#include <algorithm>
#include <vector>
#include <glm/gtc/matrix_transform.hpp>
#include "platform/GameObject.h"
#include "platform/Transform.h"

namespace {
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cams;
    return cams;
}
}  // namespace

// The list holds raw pointers, so a camera destroyed without OnDisable must still leave it.
Camera::~Camera() { std::erase(Enabled(), this); }

void Camera::OnEnable() {
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void Camera::OnDisable() { std::erase(Enabled(), this); }

Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return Enabled().empty() ? nullptr : Enabled().front();
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // Rows right, up, -forward: the scene is left-handed, OpenGL's eye space right-handed,
    // so this mirror keeps +X on the screen's right and the view along +Z forward.
    const Transform& t = transform();
    const glm::vec3 r = t.right(), u = t.up(), f = t.forward(), p = t.position();
    glm::mat4 v(1.0f);
    v[0][0] = r.x;
    v[1][0] = r.y;
    v[2][0] = r.z;
    v[0][1] = u.x;
    v[1][1] = u.y;
    v[2][1] = u.z;
    v[0][2] = -f.x;
    v[1][2] = -f.y;
    v[2][2] = -f.z;
    // Moves the camera's position to the eye-space origin. With p = (0,0,-10) and f = (0,0,1) the
    // last term is -10, so the world origin gets eye z -10, which is in front in OpenGL's terms.
    v[3][0] = -glm::dot(r, p);
    v[3][1] = -glm::dot(u, p);
    v[3][2] = glm::dot(f, p);
    return v;
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec4 clip = viewProjection() * glm::vec4(world, 1.0f);
    const float depth = glm::dot(world - transform().position(), transform().forward());
    // In the plane through the camera w is zero and the division below has no result; the depth is
    // still valid.
    if (std::abs(clip.w) < 1e-6f) return {0, 0, depth};
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // Maps -1 … 1 to 0 … size: an ndc.x of 0 at width 540 gives pixel 270.
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(pixelWidth),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(pixelHeight), depth};
}

Ray Camera::ScreenPointToRay(const glm::vec2& pixel) const {
    const glm::mat4 inv = glm::inverse(viewProjection());
    const glm::vec2 ndc(pixel.x / static_cast<float>(pixelWidth) * 2 - 1,
                        pixel.y / static_cast<float>(pixelHeight) * 2 - 1);
    // Unprojects the pixel at the near (-1) and far (1) depths. Each point needs its own division
    // by w, and the ray starts on the near plane, not at the camera's position.
    glm::vec4 nearP = inv * glm::vec4(ndc, -1, 1);
    glm::vec4 farP = inv * glm::vec4(ndc, 1, 1);
    const glm::vec3 a = glm::vec3(nearP) / nearP.w, b = glm::vec3(farP) / farP.w;
    return {a, glm::normalize(b - a)};
}
