// The settings window's feedback button: opens the mail client with a prepared feedback mail.
#pragma once
#include <string>
#include "platform/Component.h"

class OpenEmailButton : public Component {
public:
    // Bound to the button's tap.
    void OpenEmail();
    // Percent-encodes text as form data (UTF-8), then every "+" (a blank) becomes "%20";
    // a plus sign of the text itself is already "%2B" by then and stays so.
    static std::string MyEscapeURL(const std::string& url);
};
