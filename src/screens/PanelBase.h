// The base of every panel: switches its visual part on and off around show and hide animations.
#pragma once
#include <functional>
#include <vector>
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/tween/TweenEngine.h"

class AnimationPlayer;
class GameObject;

class PanelBase : public Component {
public:
    std::vector<Ref<AnimationPlayer>> ShowAnimations;
    std::vector<Ref<AnimationPlayer>> HideAnimations;
    // The visible part; a panel without one only raises its events.
    Ref<GameObject> Visual;

    // Raised when the visual has been switched on / off.
    Event<> OnShow;
    Event<> OnHide;
    // The scene's bindings, raised right after OnShow / OnHide.
    Event<> OnShowEvent;
    Event<> OnHideEvent;

    ~PanelBase() override;

    virtual void Show();
    virtual void Hide();
    virtual void EnableVisual();
    virtual void DisableVisual();

    // Runs action after delay seconds of game time (at once for 0), replacing a pending one.
    void InvokeAnimEnd(float delay, std::function<void()> action);

    // From EnableVisual until DisableVisual; a hide still animating counts as shown.
    bool IsShown() const { return _isShown; }
    // A switch-off is waiting for the hide animations to end.
    bool IsClosing() const { return TweenEngine::IsActive(_closeSequence); }

    void OnDestroy() override;

protected:
    void ShowAnimation();
    void HideAnimation();
    void CancelCloseSequence();

    TweenId _closeSequence;

private:
    std::function<void()> _closeAction;
    bool _isShown = false;
};
