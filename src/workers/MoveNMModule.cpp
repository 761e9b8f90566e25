/*
 * Moves a navigation agent by running an endless tween sequence that reports the speed and renews
 * the destination on each pass. MoveTo starts it, StopMove ends it and disables the agent.
 */
#include "workers/MoveNMModule.h"
#include <glm/glm.hpp>
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/tween/Tweens.h"

// The sequence's callback captures this, so it must not outlive the module.
MoveNMModule::~MoveNMModule() { _getSpeedSequence.Kill(); }

Transform* MoveNMModule::MovePoint() const {
    GameObject* point = _movePoint.Get();
    return point ? &point->transform() : nullptr;
}

void MoveNMModule::MoveTo(Transform& point) {
    // Without this a second MoveTo would leave two sequences steering one agent.
    if (_isMove) _getSpeedSequence.Kill();
    _isMove = true;
    _movePoint = &point.gameObject();
    OnStartMove.Invoke();
    NavMeshAgent* agent = navMeshAgent.Get();
    if (!agent) return;
    agent->SetEnabled(true);
    _getSpeedSequence = Tweens::Sequence();
    _getSpeedSequence
        .AppendCallback([this] {
            GetSpeed();
            NavMeshAgent* a = navMeshAgent.Get();
            // Once the point is gone the agent keeps its last destination, while speed reports go
            // on until StopMove.
            if (Transform* target = MovePoint(); a && target) a->SetDestination(target->position());
        })
        .AppendInterval(0.1f)
        .SetLoops(-1)
        .SetLink(*agent);
}

void MoveNMModule::StopMove() {
    _isMove = false;
    OnStopMove.Invoke();
    _getSpeedSequence.Kill();
    if (NavMeshAgent* agent = navMeshAgent.Get()) agent->SetEnabled(false);
}

void MoveNMModule::SetSpeed(float newSpeed) {
    if (NavMeshAgent* agent = navMeshAgent.Get()) agent->speed = newSpeed;
}

void MoveNMModule::GetSpeed() {
    NavMeshAgent* agent = navMeshAgent.Get();
    OnMove.Invoke(agent ? glm::length(agent->velocity()) : 0.0f);
}
