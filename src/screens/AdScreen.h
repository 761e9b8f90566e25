// What the player sees of the ad network: a full-screen advertisement with its countdown and
// close button while one plays, and the banner strip along the bottom edge while banners are on.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

class Button;
class GameObject;
class Image;
class Text;

class AdScreen : public Component {
public:
    // Scene data.
    Ref<GameObject> Visual;
    Ref<Text> Countdown;
    Ref<Text> Kind;
    Ref<Image> Progress;
    // Closing a rewarded video before its end skips it.
    Ref<Button> CloseButton;
    Ref<GameObject> Banner;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
};
