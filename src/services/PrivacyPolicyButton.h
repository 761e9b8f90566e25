// The settings window's privacy button: opens the privacy-policy page.
#pragma once
#include <string>
#include "platform/Component.h"
#include "services/FeedbackLinks.h"

class PrivacyPolicyButton : public Component {
public:
    // The page's address (scene data); the services configuration's address when left empty.
    std::string URL;
    // Bound to the button's tap.
    void ButtonClick();
};
