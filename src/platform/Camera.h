// The view into the scene: projection settings and the conversions between world and screen.
#pragma once
#include <glm/glm.hpp>
#include "platform/Component.h"

// A ray from the camera through a screen point.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    // Vertical, degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 200.0f;
    glm::vec4 backgroundColor{0.78f, 0.86f, 0.95f, 1.0f};
    // Size of the image it renders to, in pixels; set by whoever draws (the window, a test).
    int pixelWidth = 540;
    int pixelHeight = 960;

    float aspect() const {
        return pixelHeight > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight) : 1.0f;
    }

    // OpenGL-style matrices; the view maps the transform's right() to the screen's right.
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;
    glm::mat4 viewProjection() const { return projectionMatrix() * worldToCameraMatrix(); }

    // Pixels from the bottom-left corner; z is the distance along the view direction
    // (negative behind the camera).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    Ray ScreenPointToRay(const glm::vec2& pixel) const;

    // The first enabled camera tagged "MainCamera", else the first enabled camera.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;
};
