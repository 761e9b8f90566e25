// A bot's legs: walks its navigation agent to a point and follows the point while it moves.
#pragma once
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/tween/Tween.h"

class GameObject;
class NavMeshAgent;
class Transform;

class MoveNMModule {
public:
    ~MoveNMModule();

    // Scene data.
    Ref<NavMeshAgent> navMeshAgent;

    Event<> OnStartMove;
    Event<float> OnMove;
    Event<> OnStopMove;

    // The destination follows the point every 0.1 s until StopMove or the next MoveTo.
    void MoveTo(Transform& point);
    void StopMove();
    void SetSpeed(float newSpeed);
    // Reports the agent's current speed through OnMove.
    void GetSpeed();

    bool IsMove() const { return _isMove; }
    // The point walked to; null once it is gone.
    Transform* MovePoint() const;

private:
    Sequence _getSpeedSequence;
    Ref<GameObject> _movePoint;
    bool _isMove = false;
};
