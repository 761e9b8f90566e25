#include "platform/navigation/NavMeshAgent.h"
#include <algorithm>
#include <cmath>
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/navigation/NavMesh.h"

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    // A switched-off agent is not on the mesh and takes no orders.
    if (!isActiveAndEnabled()) return false;
    _destination = target;
    _next = 0;
    if (!NavMesh::CalculatePath(transform().position(), target, _corners)) {
        _corners.clear();
        return false;
    }
    return true;
}

float NavMeshAgent::remainingDistance() const {
    if (_corners.empty()) return 0;
    float d = 0;
    glm::vec3 p = transform().position();
    for (std::size_t i = _next; i < _corners.size(); ++i) {
        d += glm::length(_corners[i] - p);
        p = _corners[i];
    }
    return d;
}

void NavMeshAgent::ResetPath() {
    _corners.clear();
    _next = 0;
    _velocity = glm::vec3(0.0f);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    ResetPath();
    transform().SetPosition(position);
    return true;
}

void NavMeshAgent::Update() {
    _velocity = glm::vec3(0.0f);
    const float dt = Time::deltaTime();
    if (_isStopped || _corners.empty() || dt <= 0) return;
    Transform& t = transform();
    glm::vec3 pos = t.position();
    float budget = speed * dt;
    const glm::vec3 start = pos;
    // Stop short of the end by the stopping distance.
    while (budget > 0 && _next < _corners.size()) {
        const bool last = _next + 1 == _corners.size();
        const glm::vec3 to = _corners[_next] - pos;
        const float dist = glm::length(to);
        const float want = last ? std::max(dist - stoppingDistance, 0.0f) : dist;
        if (want <= budget) {
            pos += dist > 1e-6f ? to * (want / dist) : glm::vec3(0.0f);
            budget -= want;
            if (last) {
                _corners.clear();
                _next = 0;
                break;
            }
            ++_next;
        } else {
            pos += to * (budget / dist);
            budget = 0;
        }
    }
    t.SetPosition(pos);
    _velocity = (pos - start) / dt;
    glm::vec3 flat(_velocity.x, 0, _velocity.z);
    if (updateRotation && glm::length(flat) > 1e-4f) {
        const glm::quat want = glm::quatLookAtLH(glm::normalize(flat), glm::vec3(0, 1, 0));
        const glm::quat cur = t.rotation();
        const float angle = glm::degrees(glm::angle(want * glm::inverse(cur)));
        const float maxTurn = angularSpeed * dt;
        t.SetRotation(angle <= maxTurn || angle < 1e-3f ? want : glm::slerp(cur, want, maxTurn / angle));
    }
}

// Switching the agent off drops its path: it stands until it is given a destination again.
void NavMeshAgent::OnDisable() { ResetPath(); }
