// The visible side of a canvas element's clips: while a clip plays, the element scales and fades
// along that clip's pose (a panel popping in, fading out).
#pragma once
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/tween/Ease.h"

class Animation;
class GameObject;

class UiClipAnimation : public Component {
public:
    struct Pose {
        std::string clip;
        glm::vec3 fromScale{1.0f};
        glm::vec3 toScale{1.0f};
        float fromAlpha = 1.0f;
        float toAlpha = 1.0f;
        Ease ease = Ease::OutQuad;
    };

    Ref<Animation> animation;
    // The element that moves; this object when unset. Its alpha goes through a CanvasGroup,
    // added when it has none.
    Ref<GameObject> target;
    std::vector<Pose> poses;

    // A panel growing from 80 % and fading in; and shrinking and fading out.
    static Pose PopIn(const std::string& clip);
    static Pose PopOut(const std::string& clip);

    const Pose* FindPose(const std::string& clip) const;
    // Puts the target at the pose's point t (0..1, eased).
    void Apply(const Pose& pose, float t);

    void LateUpdate() override;

private:
    std::string _lastClip;
};
