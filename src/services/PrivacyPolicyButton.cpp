/*
 * Chooses between the button's own address and the shared one at each tap.
 */
#include "services/PrivacyPolicyButton.h"
#include "platform/UrlOpener.h"

void PrivacyPolicyButton::ButtonClick() {
    if (URL.empty()) OpenPrivacyPolicy();
    else UrlOpener::Open(URL);
}
