/*
 * Forwards the tap to the feedback mail and provides URL escaping in two passes, form encoding
 * first and blanks second.
 */
#include "services/OpenEmailButton.h"
#include "services/FeedbackLinks.h"

void OpenEmailButton::OpenEmail() { OpenFeedbackMail(); }

std::string OpenEmailButton::MyEscapeURL(const std::string& url) {
    static const char* hex = "0123456789ABCDEF";
    std::string form;
    form.reserve(url.size() * 3);
    for (unsigned char c : url) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.' || c == '*';
        if (keep) form += static_cast<char>(c);
        else if (c == ' ') form += '+';
        else {
            form += '%';
            // The two halves of the byte index the digits: 0xE6 gives 14 and 6, so "%E6". An
            // unsigned byte keeps both within 0 to 15.
            form += hex[c >> 4];
            form += hex[c & 0x0F];
        }
    }
    std::string out;
    out.reserve(form.size());
    for (char c : form) {
        if (c == '+') out += "%20";
        else out += c;
    }
    return out;
}
