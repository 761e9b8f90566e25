// One selectable look of the character: walks to its presentation spot when tapped and back when another is.
#pragma once
#include <vector>
#include <glm/vec3.hpp>
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/tween/Tween.h"
#include "player/VisualModule.h"

class SkinStage;
class Transform;

class Skin : public Component {
public:
    // Scene data.
    VisualModule visualModule;
    Transform* selectPosition = nullptr;
    float moveOnPositionDuration = 0.6f;
    std::vector<Ref<SkinStage>> skinStages;
    float selectSkinSpeedAnimation = 8.0f;
    bool isFemale = false;

    bool IsSelected = false;
    // Raised with the gender flag when the look is tapped.
    Event<bool> OnClick;

    // Remembers where it stands now as the place to walk back to.
    void Init();
    void SetColor(int colorNumber);
    void ActivateSkinStage(int stageNumber);
    // Walks to the presentation spot after delay seconds (at once for 0), unless already there.
    void MoveOnSelectPosition(float delay);
    void MoveOnStartPosition();
    void SetActive(bool isActive);
    void SetParent(Transform* parent);
    void SetPosition(Transform* target);
    void Move(glm::vec3 position);
    void StopMove();
    // A tap on the look (a canvas button over it forwards here).
    void ClickHandler() { OnClick.Invoke(isFemale); }

    VisualModule* GetVisualModule() { return &visualModule; }
    bool IsMove() const { return _isMove; }
    glm::vec3 StartPosition() const { return _startPosition; }
    bool HasPendingMove() const { return _moveOnSelectPositionSequence.IsActive(); }

    void OnDestroy() override;

private:
    void WalkToSelectPosition();
    void SetAnimationSpeed(float speed);

    glm::vec3 _startPosition{0.0f};
    bool _isMove = false;
    Tween _moveTweener;
    Sequence _moveOnSelectPositionSequence;
};
