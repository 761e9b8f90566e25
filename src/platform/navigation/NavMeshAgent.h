// A walker that finds its own way to a destination over the scene's navigation mesh, avoiding the other walkers.
#pragma once
#include <vector>
#include <glm/glm.hpp>
#include "platform/Component.h"
#include "platform/navigation/NavMesh.h"

// The scene's NavMesh moves the agent: its transform follows the crowd every frame while it is
// enabled. Switched off, it leaves the mesh and stands where it is.
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;
    float acceleration = 8.0f;
    // Degrees per second the agent turns towards where it walks.
    float angularSpeed = 120;
    // The walk ends this far from the destination (a little further than 0 even when 0).
    float stoppingDistance = 0;
    bool updateRotation = true;
    // Room kept from the other agents.
    float radius = 0.4f;

    glm::vec3 destination() const { return _destination; }
    // False when the agent is switched off or not on a mesh, or nothing of the mesh lies near
    // the target. A target beyond reach still gives a path: a partial one (pathStatus).
    bool SetDestination(const glm::vec3& target);
    bool isStopped() const { return _isStopped; }
    void SetIsStopped(bool value);
    bool hasPath() const { return _hasPath; }
    // The way is still being searched.
    bool pathPending() const;
    NavMeshPathStatus pathStatus() const;
    glm::vec3 velocity() const { return _velocity; }
    // Along the corners still ahead; 0 without a path.
    float remainingDistance() const;
    // The next corners of the way (at most a few), for debugging and tests.
    const std::vector<glm::vec3>& steeringCorners() const { return _corners; }
    bool isOnNavMesh() const { return _slot >= 0; }
    void ResetPath();
    // Puts the agent on the mesh point nearest the position at once, dropping its path;
    // false (and nothing moves) when the mesh has no point near it.
    bool Warp(const glm::vec3& position);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMesh;

    glm::vec3 _destination{0.0f};
    std::vector<glm::vec3> _corners;
    glm::vec3 _velocity{0.0f};
    int _slot = -1;
    bool _isStopped = false;
    bool _hasPath = false;
    bool _pending = false;
    bool _partial = false;
    float _appliedSpeed = -1;
    float _appliedAcceleration = -1;
    float _appliedRadius = -1;
};
