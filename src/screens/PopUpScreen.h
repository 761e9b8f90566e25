// The services' information pop-up as the player sees it: the open pop-up's text and a button
// that closes it (and runs what waited for the close).
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

class Button;
class GameObject;
class Text;

class PopUpScreen : public Component {
public:
    Ref<GameObject> Visual;
    Ref<Text> Body;
    Ref<Button> OkButton;

    void Start() override;
    void LateUpdate() override;
};
