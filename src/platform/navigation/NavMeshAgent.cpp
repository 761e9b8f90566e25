#include "platform/navigation/NavMeshAgent.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Transform.h"

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    // A switched-off agent is not on the mesh and takes no orders.
    if (!isActiveAndEnabled()) return false;
    NavMesh* nav = NavMesh::Of(scene());
    if (!nav) return false;
    // Asked again for where it already goes (a follower refreshing its target): the way in
    // hand stays, no new search.
    if (_hasPath && _slot >= 0 && glm::length(target - _destination) < 1e-3f) return true;
    if (_isStopped) {
        _destination = target;
        _hasPath = true;
        return true;
    }
    if (!nav->RequestMove(this, target)) return false;
    _destination = target;
    _hasPath = true;
    _pending = true;
    _corners.assign(1, target);
    return true;
}

void NavMeshAgent::SetIsStopped(bool value) {
    if (_isStopped == value) return;
    _isStopped = value;
    NavMesh* nav = NavMesh::Of(scene());
    if (!nav || _slot < 0) return;
    if (value) {
        nav->ResetMove(this);
        _velocity = glm::vec3(0.0f);
    } else if (_hasPath && !nav->RequestMove(this, _destination)) {
        _hasPath = false;
    }
}

bool NavMeshAgent::pathPending() const { return _hasPath && _pending; }

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    if (_slot < 0 || !NavMesh::Of(scene())) return NavMeshPathStatus::Invalid;
    return _partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
}

float NavMeshAgent::remainingDistance() const {
    if (!_hasPath || _corners.empty()) return 0;
    float d = 0;
    glm::vec3 p = transform().position();
    for (const glm::vec3& c : _corners) {
        d += glm::length(c - p);
        p = c;
    }
    return d;
}

void NavMeshAgent::ResetPath() {
    _hasPath = false;
    _pending = false;
    _corners.clear();
    _velocity = glm::vec3(0.0f);
    if (NavMesh* nav = NavMesh::Of(scene())) nav->ResetMove(this);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    NavMesh* nav = NavMesh::Of(scene());
    if (!nav || !isActiveAndEnabled()) return false;
    _hasPath = false;
    _pending = false;
    _corners.clear();
    _velocity = glm::vec3(0.0f);
    return nav->WarpAgent(this, position);
}

void NavMeshAgent::OnEnable() {
    if (NavMesh* nav = NavMesh::Of(scene())) nav->Register(this);
}

// Switching the agent off takes it off the mesh and drops its path: it stands until it is
// switched on and given a destination again.
void NavMeshAgent::OnDisable() {
    _hasPath = false;
    _pending = false;
    _corners.clear();
    _velocity = glm::vec3(0.0f);
    if (NavMesh* nav = NavMesh::Of(scene())) nav->Unregister(this);
    _slot = -1;
}
