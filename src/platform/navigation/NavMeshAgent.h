// A walker that finds its own way to a destination over the navigation mesh.
#pragma once
#include <vector>
#include <glm/glm.hpp>
#include "platform/Component.h"

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;
    // Degrees per second the agent turns towards where it walks.
    float angularSpeed = 120;
    float stoppingDistance = 0;
    bool updateRotation = true;

    glm::vec3 destination() const { return _destination; }
    // False when no path leads there (the agent then stands) or the agent is switched off.
    bool SetDestination(const glm::vec3& target);
    bool isStopped() const { return _isStopped; }
    void SetIsStopped(bool value) { _isStopped = value; }
    bool hasPath() const { return !_corners.empty(); }
    // Paths are found at once.
    bool pathPending() const { return false; }
    glm::vec3 velocity() const { return _velocity; }
    // Along the remaining path; 0 without a path.
    float remainingDistance() const;
    void ResetPath();
    // Puts the agent somewhere at once, dropping its path.
    bool Warp(const glm::vec3& position);

    void Update() override;
    void OnDisable() override;

private:
    glm::vec3 _destination{0.0f};
    std::vector<glm::vec3> _corners;
    std::size_t _next = 0;
    glm::vec3 _velocity{0.0f};
    bool _isStopped = false;
};
