// The settings window's two links as plain calls: the feedback mail and the privacy policy.
#pragma once
#include <string>

namespace FeedbackLinks {
// The address the privacy link opens unless the services configuration names another.
inline constexpr const char* kDefaultPrivacyPolicyUrl = "https://coinstack.invalid/privacy";

const std::string& PrivacyPolicyUrl();
void SetPrivacyPolicyUrl(std::string url);

// "mailto:" + recipient + "?subject=" + subject + "&body=" + body, from the localised texts
// and the player's id, subject and body escaped.
std::string FeedbackMailLink();
}  // namespace FeedbackLinks

// Open the mail client with the feedback mail, and the privacy-policy page. False when the
// platform could not open the link (already written to the log), with the reason in error.
bool OpenFeedbackMail(std::string* error = nullptr);
bool OpenPrivacyPolicy(std::string* error = nullptr);
