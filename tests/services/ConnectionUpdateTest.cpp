// The connection check after the start, its pop-ups a cooldown apart, the rating prompt, the
// app-activation reports and what services.json may say.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include "platform/Application.h"
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/NetworkReachability.h"
#include "platform/Scene.h"
#include "services/Analytics.h"
#include "services/ConnectionUpdate.h"
#include "services/ServicesConfig.h"
#include "services/Umbrella.h"

namespace {

class Checks : public ::testing::Test {
protected:
    // Components find their scene through this static pointer, so it is set before a test creates
    // any object.
    Checks() : driver(scene) { Scene::SetCurrent(&scene); }
    void SetUp() override {
        Umbrella::Reset();
        Application::Reset();
        // The source is static and one test installs its own without removing it, so each test
        // begins by clearing it.
        ConnectionUpdate::SetCooldownSource(nullptr);
    }
    void TearDown() override {
        NetworkReachability::SetOverride(std::nullopt);
        // The scene belongs to the fixture and dies with it; clearing the pointer keeps it from
        // outliving the scene.
        Scene::SetCurrent(nullptr);
        Application::Reset();
    }
    void Seconds(float s) { driver.RunFor(s, 1.0f / 30.0f); }
    ConnectionUpdate* Start(float cooldown) {
        GameObject* go = scene.CreateGameObject("ConnectionUpdate");
        // The object is inactive while the component is added, so its start-up code runs only
        // after the cooldown is in place. Activated earlier, it would begin with the component's
        // own default.
        go->SetActive(false);
        auto* c = go->AddComponent<ConnectionUpdate>();
        c->ConnectionCheckCooldown = cooldown;
        go->SetActive(true);
        return c;
    }
    // Must stay declared before the driver: members are built in this order, and the driver is
    // constructed from the scene.
    Scene scene;
    FrameDriver driver;
};

TEST_F(Checks, OfflineThePopUpComesBackOneCooldownAfterEachCloseAndTheRatingWaits) {
    NetworkReachability::SetOverride(false);
    ConnectionUpdate* check = Start(10.0f);
    CoreService& core = Umbrella::Core();
    // Stops just short of the 10 s cooldown; the 0.2 s that follow carry the clock over it to 10.1
    // s.
    Seconds(9.9f);
    EXPECT_EQ(core.PopUpCount(), 0);
    Seconds(0.2f);
    for (int shown = 1; shown <= 3; ++shown) {
        EXPECT_EQ(core.PopUpCount(), shown);
        // Stands at 1 while a pop-up is open and returns to 0 on closing, so it marks an open
        // pop-up and is no running total. PopUpCount is the one that keeps growing.
        EXPECT_EQ(check->numberOfPopUpsforNoInternet, 1);
        // Three cooldowns pass with the pop-up open, which would reveal a timer that kept running
        // behind it.
        Seconds(30.0f);
        EXPECT_EQ(core.PopUpCount(), shown) << "nothing more while the pop-up is open";
        core.ClosePopUp();
        EXPECT_EQ(check->numberOfPopUpsforNoInternet, 0);
        Seconds(9.9f);
        EXPECT_EQ(core.PopUpCount(), shown) << "a cooldown after the close, not before";
        // The network returns just before the fourth check falls due, so that check finds it and
        // no fourth pop-up appears.
        if (shown == 3) NetworkReachability::SetOverride(true);
        Seconds(0.2f);
    }
    EXPECT_EQ(core.PopUpCount(), 3);
    EXPECT_EQ(Umbrella::Rating().Tries(), 1) << "tried at the first check that found a connection";
    Seconds(60.0f);
    // Three checks offline and one online; the 60 s before this would have held six more if
    // checking had gone on.
    EXPECT_EQ(check->Checks(), 4) << "no check after one that found a connection";
}

TEST_F(Checks, TheCooldownComesFromTheSettings) {
    // The setting is in milliseconds: 2500 becomes 2.5 s and replaces the 30 s given to Start as
    // soon as the object is activated.
    ConnectionUpdate::SetCooldownSource([]() -> std::optional<int> { return 2500; });
    NetworkReachability::SetOverride(true);
    ConnectionUpdate* check = Start(30.0f);
    EXPECT_FLOAT_EQ(check->ConnectionCheckCooldown, 2.5f);
    // Long enough for a cooldown of 2.5 s but far too short for 30 s, so the rating attempt proves
    // which one is in use.
    Seconds(2.6f);
    EXPECT_EQ(Umbrella::Rating().Tries(), 1);
}

TEST_F(Checks, EveryResumeSendsAnAppActivation) {
    GameObject* go = scene.CreateGameObject("Analytics");
    go->AddComponent<Ostrel::Analytic::Analytics>();
    EXPECT_EQ(Umbrella::Social().ActivationCount(), 1) << "once the SDK is initialised";
    for (int i = 0; i < 2; ++i) {
        // One activation from the start and one from each of two resumes make 3; counting pauses
        // too would give 5.
        Application::Pause(true);
        Application::Pause(false);
    }
    EXPECT_EQ(Umbrella::Social().ActivationCount(), 3) << "one per resume, none per pause";
}

TEST(ServicesConfiguration, EveryValueIsCheckedAndAWrongOneKeepsTheDefault) {
    struct Case {
        const char* document;
        const char* warning;  // part of the one warning expected; empty: none
    };
    // Covers values out of range, a wrong type, an unknown key, addresses with other schemes and a
    // document that is not an object. A number in quotes is refused, not converted.
    const Case cases[] = {
        {R"({"ads": {"rewardedSeconds": 4, "interstitialSeconds": 2, "fillRate": 0.5, "connection": false}})", ""},
        {R"({"ads": {"rewardedSeconds": -1}})", "ads.rewardedSeconds"},
        {R"({"ads": {"fillRate": 1.5}})", "ads.fillRate"},
        {R"({"ads": {"interstitialSeconds": "3"}})", "wrong type"},
        {R"({"ads": {"connection": "maybe"}})", "ads.connection"},
        {R"({"ads": {"lenght": 3}})", "unknown key"},
        {R"({"analyticsUrl": "ftp://example.org"})", "analyticsUrl"},
        {R"({"privacyPolicyUrl": "file:///etc"})", "privacyPolicyUrl"},
        {R"([1, 2])", "not a valid document"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> warnings;
        const ServicesConfig config = ServicesConfig::Parse(c.document, "services.json", warnings);
        // An empty warning marks the one valid document, whose values must come through unchanged.
        if (*c.warning == '\0') {
            EXPECT_TRUE(warnings.empty()) << c.document;
            EXPECT_FLOAT_EQ(config.ads.rewardedSeconds, 4.0f);
            EXPECT_FLOAT_EQ(config.ads.fillRate, 0.5f);
            EXPECT_EQ(config.ads.connection, std::optional<bool>(false));
            continue;
        }
        // Exactly one warning for each wrong document: a fault is neither passed over nor reported
        // twice.
        ASSERT_EQ(warnings.size(), 1u) << c.document;
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        // A default-constructed copy is the reference, so changed defaults do not break this test.
        const AdNetworkSettings defaults;
        EXPECT_FLOAT_EQ(config.ads.rewardedSeconds, defaults.rewardedSeconds) << c.document;
        EXPECT_FLOAT_EQ(config.ads.fillRate, defaults.fillRate) << c.document;
        // A refused address is left empty and not kept in part, so there is nothing to upload to.
        EXPECT_TRUE(config.analyticsUrl.empty()) << c.document;
    }
}

}  // namespace
