// The settings window's links: which addresses are opened, how the feedback mail is written.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "platform/Log.h"
#include "platform/UrlOpener.h"
#include "services/FeedbackLinks.h"
#include "services/OpenEmailButton.h"
#include "services/Umbrella.h"

namespace {

// Looks for a part of a line, so the rest of a message may change freely.
bool Mentions(const Log::Capture& capture, const std::string& part) {
    for (const std::string& line : capture.texts())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

class Links : public ::testing::Test {
protected:
    void SetUp() override {
        Umbrella::Reset();
        UrlOpener::Reset();
        // Takes the platform's place, so no browser or mail program starts. It notes the address
        // even when told to fail. It refers to this fixture, which is why TearDown has to remove
        // it before the fixture is gone.
        UrlOpener::SetHandler([this](const std::string& url, std::string& error) {
            opened.push_back(url);
            if (!failWith.empty()) {
                error = failWith;
                return false;
            }
            return true;
        });
    }
    void TearDown() override {
        UrlOpener::Reset();
        // The configured address is static too; clearing it keeps one test's address from reaching
        // the next.
        FeedbackLinks::SetPrivacyPolicyUrl("");
    }
    std::vector<std::string> opened;
    std::string failWith;
};

TEST(EscapeUrl, BlanksBecomePercentTwentyAndPlusSignsStayEncoded) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // Letters, digits, '-', '_' and '.' stay as they are and other characters are written byte by
    // byte from UTF-8, so each of the two Chinese characters becomes three escapes.
    for (const Case& c : {Case{"Coinstack feedback", "Coinstack%20feedback"}, Case{"1+1 = 2", "1%2B1%20%3D%202"},
                          Case{"a&b?c/d", "a%26b%3Fc%2Fd"}, Case{"id: local-player_1.x", "id%3A%20local-player_1.x"},
                          Case{"雇佣", "%E9%9B%87%E4%BD%A3"}, Case{"", ""}})
        EXPECT_EQ(OpenEmailButton::MyEscapeURL(c.text), c.escaped) << c.text;
}

TEST_F(Links, FeedbackMailIsBuiltFromTheLocalisedTextsAndThePlayersId) {
    LocalisationService& texts = Umbrella::Localisation();
    texts.SetString("Feedback.EmailRecipient", "help@example.org");
    // The placeholder takes the game's name, giving "Coin Stack feedback + ideas". Escaping comes
    // after filling in, so blanks in the name turn into %20 as well, and the plus sign into %2B.
    // The recipient goes into the link unescaped.
    texts.SetString("Feedback.EmailSubject", "{0} feedback + ideas");
    texts.SetString("Generic.GameName", "Coin Stack");
    texts.SetString("SettingsScreen.EmailBody", "Player id: {0}\n");
    Umbrella::Server().SetPlayerID("p 42");
    EXPECT_TRUE(OpenFeedbackMail());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0],
              "mailto:help@example.org?subject=Coin%20Stack%20feedback%20%2B%20ideas&body=Player%20id%3A%20p%2042%0A");
}

TEST_F(Links, ALocalisedTextWithAStrayBraceIsUsedAsWritten) {
    Log::Capture capture;
    // Not a valid pattern, so filling it in fails and the raw text is escaped instead: one %7B in
    // front and two %7D at the end. The player still gets a usable link.
    Umbrella::Localisation().SetString("Feedback.EmailSubject", "{0 feedback}}");
    const std::string link = FeedbackLinks::FeedbackMailLink();
    EXPECT_NE(link.find("?subject=%7B0%20feedback%7D%7D&"), std::string::npos) << link;
    EXPECT_TRUE(Mentions(capture, "Feedback.EmailSubject")) << "the broken text is named";
}

TEST_F(Links, OnlyHttpHttpsAndMailtoAreHandedToThePlatform) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // The scheme is compared without regard to case and must be followed by something. A user name
    // before the host, a blank inside the address or a missing scheme is refused too.
    for (const Case& c :
         {Case{"https://example.org/privacy", true}, Case{"HTTP://example.org", true},
          Case{"mailto:a@b.c?subject=x", true}, Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
          Case{"mailto:", false}, Case{"https://", false}, Case{"https://user@example.org", false},
          Case{"https://example.org/a b", false}, Case{"example.org", false}, Case{"", false}}) {
        // Emptied for each case, so a count of 0 shows that a refused address never reached the
        // handler.
        opened.clear();
        std::string error;
        EXPECT_EQ(UrlOpener::Open(c.url, &error), c.allowed) << c.url << ": " << error;
        EXPECT_EQ(opened.size(), c.allowed ? 1u : 0u) << c.url;
        if (!c.allowed) {
            EXPECT_FALSE(error.empty()) << c.url;
        }
    }
}

TEST_F(Links, APlatformFailureIsReportedNotHidden) {
    failWith = "no browser";
    Log::Capture capture;
    std::string error;
    EXPECT_FALSE(OpenPrivacyPolicy(&error));
    EXPECT_EQ(error, "no browser");
    EXPECT_TRUE(Mentions(capture, "no browser"));
    // Failed attempts are recorded as well, with their address and a flag saying that they did not
    // open.
    ASSERT_FALSE(UrlOpener::Recent().empty());
    EXPECT_FALSE(UrlOpener::Recent().back().opened);
    EXPECT_EQ(UrlOpener::Recent().back().url, FeedbackLinks::kDefaultPrivacyPolicyUrl);

    // With no handler at all the call must still return false and give a reason.
    UrlOpener::SetHandler(nullptr);
    EXPECT_FALSE(OpenPrivacyPolicy(&error)) << "without an opener nothing is claimed as opened";
    EXPECT_FALSE(error.empty());
}

TEST_F(Links, ThePrivacyLinkFollowsTheConfiguredAddressAndKeepsItsBound) {
    FeedbackLinks::SetPrivacyPolicyUrl("https://example.org/p");
    // More calls than the list of recent links can hold; its size must end exactly at the
    // capacity.
    for (int i = 0; i < 40; ++i) OpenPrivacyPolicy();
    EXPECT_EQ(opened.back(), "https://example.org/p");
    EXPECT_EQ(UrlOpener::Recent().size(), UrlOpener::kRecentCapacity);
}

}  // namespace
