// A plane in 3D: a unit normal and the signed distance of the origin along it.
#pragma once
#include <glm/glm.hpp>

struct Plane {
    glm::vec3 normal{0, 1, 0};
    float distance = 0;

    Plane() = default;
    // Through a point, facing along the normal (normalised here). A zero normal gives a plane
    // with no side at all: check IsValid first.
    Plane(const glm::vec3& inNormal, const glm::vec3& point) {
        const float len = glm::length(inNormal);
        normal = len > kMinNormal ? inNormal / len : glm::vec3(0.0f);
        distance = -glm::dot(normal, point);
    }
    // Through three points, facing where (b - a) x (c - a) points.
    static Plane Through(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
        return Plane(glm::cross(b - a, c - a), a);
    }

    bool IsValid() const { return normal != glm::vec3(0.0f); }
    float GetDistanceToPoint(const glm::vec3& p) const { return glm::dot(normal, p) + distance; }
    // The side the normal points to; a point on the plane is not on it.
    bool GetSide(const glm::vec3& p) const { return GetDistanceToPoint(p) > 0.0f; }

    static constexpr float kMinNormal = 1e-12f;
};
