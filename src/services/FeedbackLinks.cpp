/*
 * Builds the feedback mail link and keeps the privacy policy address, then opens either through
 * UrlOpener. The mail link is put together anew on each call from the localised texts and the
 * player id.
 */
#include "services/FeedbackLinks.h"
#include "platform/UrlOpener.h"
#include "services/LocalisedFormat.h"
#include "services/OpenEmailButton.h"
#include "services/Umbrella.h"

namespace FeedbackLinks {

namespace {
std::string& PrivacyUrl() {
    static std::string url = kDefaultPrivacyPolicyUrl;
    return url;
}
}  // namespace

const std::string& PrivacyPolicyUrl() { return PrivacyUrl(); }
void SetPrivacyPolicyUrl(std::string url) {
    // An empty address restores the default, so the stored one is not left empty by this call.
    PrivacyUrl() = url.empty() ? std::string(kDefaultPrivacyPolicyUrl) : std::move(url);
}

std::string FeedbackMailLink() {
    const LocalisationService& texts = Umbrella::Localisation();
    const std::string recipient = texts.GetLocalisedString("Feedback.EmailRecipient");
    const std::string subject =
        FormatLocalised("Feedback.EmailSubject", texts.GetLocalisedString("Feedback.EmailSubject"),
                        texts.GetLocalisedString("Generic.GameName"));
    const std::string body =
        FormatLocalised("SettingsScreen.EmailBody", texts.GetLocalisedString("SettingsScreen.EmailBody"),
                        Umbrella::Server().GetPlayerID());
    // Subject and body are escaped because a plain & in either would end that field and start
    // another; the recipient goes in as the localised text has it.
    return "mailto:" + recipient + "?subject=" + OpenEmailButton::MyEscapeURL(subject) +
           "&body=" + OpenEmailButton::MyEscapeURL(body);
}

}  // namespace FeedbackLinks

bool OpenFeedbackMail(std::string* error) { return UrlOpener::Open(FeedbackLinks::FeedbackMailLink(), error); }

bool OpenPrivacyPolicy(std::string* error) { return UrlOpener::Open(FeedbackLinks::PrivacyPolicyUrl(), error); }
