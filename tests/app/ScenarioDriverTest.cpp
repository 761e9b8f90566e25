/*
 * Runs small play scripts against a host and checks where they lead. A ScenarioDriver carries out
 * a parsed script line by line at 30 frames per second of game time and gives an exit code with a
 * message: 0 for success, 1 for a step that failed in play, 2 for a script that is itself wrong.
 * The fixture tests share one kind of small host, the HeadlessRunner tests go through script and
 * dump files, and the last test walks in a scene it builds. Dump sections, tweens, the host
 * factory and the current scene are process-wide, so tests clear what they set.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include "app/HeadlessRunner.h"
#include "app/ScenarioDriver.h"
#include "app/ScenarioDump.h"
#include "app/SceneScenarioHost.h"
#include "app/TestScenarioHost.h"
#include "platform/Camera.h"
#include "platform/Time.h"
#include "core/ConditionalPerformer.h"
#include "persistence/DateTime.h"
#include "platform/input/FixedJoystick.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/tween/TweenEngine.h"
#include "screens/PanelBase.h"

namespace {

// A text that does not parse is reported as a failure and gives an empty script, so the caller
// never reads a missing value. ASSERT cannot be used here because the function returns something.
ScenarioScript Script(const std::string& text) {
    std::string error;
    auto s = ScenarioScript::Parse(text, "test.script", &error);
    EXPECT_TRUE(s) << error;
    return s ? *s : ScenarioScript{};
}

class ScenarioDriverTest : public ::testing::Test {
protected:
    // Runs while host is still alive, so dump sections that read it and tweens that move its
    // objects are gone before it is destroyed.
    void TearDown() override {
        ScenarioDump::Clear();
        TweenEngine::KillAll();
    }
    TestScenarioHost host;
};

TEST_F(ScenarioDriverTest, TapsOpenAndCloseThePanelOnGameTime) {
    const ScenarioScript s = Script(
        "tap Canvas/OpenButton\n"
        "frames 1\n"
        "tap Canvas/TestPanel/Visual/CountButton\n"
        "tap Canvas/TestPanel/Visual/CountButton\n"
        "tap Canvas/TestPanel/Visual/CloseButton\n"
        "wait 0.4\n");
    ScenarioDriver d(host, s);
    ASSERT_EQ(d.Run().exitCode, 0);
    EXPECT_EQ(host.clicks(), 2);
    // The hide clip lasts 0.5 s: still shown after 0.4 s, off after 0.5 s.
    EXPECT_TRUE(host.panel()->IsShown());
    // The second driver goes on with the same host, so the clip goes on too: 0.4 s is 12 frames,
    // 0.1 s is 3 more, and 15 frames make the 0.5 s.
    const ScenarioScript more = Script("wait 0.1\n");
    ScenarioDriver d2(host, more);
    ASSERT_EQ(d2.Run().exitCode, 0);
    EXPECT_FALSE(host.panel()->IsShown());
    // A button under a switched-off visual cannot be tapped.
    const ScenarioScript late = Script("\n\ntap Canvas/TestPanel/Visual/CountButton\n");
    ScenarioDriver d3(host, late);
    const ScenarioResult r = d3.Run();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.message,
              "script test.script:3: tap: the button 'Canvas/TestPanel/Visual/CountButton' is not active or not "
              "interactable");
}

TEST_F(ScenarioDriverTest, WaitRunsWholeFramesOfGameTime) {
    // 30 frames for the second, 5 more, and none for a wait of 0.
    const ScenarioScript s = Script("wait 1\nframes 5\nwait 0\n");
    ScenarioDriver d(host, s);
    ASSERT_EQ(d.Run().exitCode, 0);
    EXPECT_EQ(d.framesRun(), 35);
}

TEST_F(ScenarioDriverTest, WalkToArrivesAndReleasesTheStick) {
    const ScenarioScript s = Script("walk-to Pad\n");
    ScenarioDriver d(host, s);
    ASSERT_EQ(d.Run().exitCode, 0);
    const glm::vec3 p = *host.PlayerPosition();
    // The pad is at x 4, z 6, and only the distance on the ground counts, so height is left out.
    // The whole way is sqrt(16 + 36), about 7.2.
    EXPECT_LE(glm::length(glm::vec2(p.x - 4, p.z - 6)), ScenarioDriver::kArriveDistance);
    EXPECT_FALSE(host.joystick()->IsHeld());
    // About 7.2 units at 5 units per second.
    EXPECT_NEAR(d.gameSeconds(), 7.2 / 5.0, 0.2);
}

TEST_F(ScenarioDriverTest, WalkToGivesUpAfterItsTimeOut) {
    // The name is quoted because of its space; the 2 is the limit in game seconds. After giving
    // up, the stick must be released just as on arrival.
    const ScenarioScript s = Script("walk-to \"Far Away\" 2\n");
    ScenarioDriver d(host, s);
    const ScenarioResult r = d.Run();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.message.find("script test.script:1: walk-to: gave up on 'Far Away' after 2 s of game time"),
              std::string::npos)
        << r.message;
    EXPECT_FALSE(host.joystick()->IsHeld());
    EXPECT_NEAR(d.gameSeconds(), 2.0, 0.05);
}

TEST_F(ScenarioDriverTest, TouchGoesThroughWhatIsDrawnOnTop) {
    const ScenarioScript open = Script("touch Canvas/OpenButton\ntouch Canvas/TestPanel/Visual/CountButton\n");
    ScenarioDriver d(host, open);
    ASSERT_EQ(d.Run().exitCode, 0);
    EXPECT_EQ(host.clicks(), 1);

    // A full-screen image over everything takes the finger.
    GameObject* blocker = host.scene().CreateGameObject("Blocker", &host.scene().Find("Canvas")->transform());
    // The blocker fills the canvas and is half transparent, yet it still takes the touch: what
    // counts is that it is on top, not whether the button shows through.
    blocker->AddComponent<RectTransform>()->StretchToParent();
    blocker->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
    const ScenarioScript covered = Script("touch Canvas/TestPanel/Visual/CountButton\n");
    ScenarioDriver d2(host, covered);
    const ScenarioResult r = d2.Run();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.message,
              "script test.script:1: touch: a tap on the centre of 'Canvas/TestPanel/Visual/CountButton' lands on "
              "'Canvas/Blocker'");
    EXPECT_EQ(host.clicks(), 1);
    // tap presses by path whatever covers the button.
    const ScenarioScript tap = Script("tap Canvas/TestPanel/Visual/CountButton\n");
    ScenarioDriver d3(host, tap);
    EXPECT_EQ(d3.Run().exitCode, 0);
    EXPECT_EQ(host.clicks(), 2);
}

TEST_F(ScenarioDriverTest, WalkToSaysWhenTheJoystickIsHidden) {
    host.joystick()->SetActive(false);
    const ScenarioScript s = Script("walk-to Pad\n");
    ScenarioDriver d(host, s);
    const ScenarioResult r = d.Run();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.message, "script test.script:1: walk-to: the joystick is switched off (is a panel showing?)");
    // The line fails at once instead of spending its time limit on a stick that cannot be held.
    EXPECT_EQ(d.framesRun(), 0);
}

TEST_F(ScenarioDriverTest, UnknownNamesAreBadLines) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"walk-to Nowhere\n", "script test.script:1: walk-to: no object named 'Nowhere'"},
        {"wait 0\ntap Canvas/Missing\n", "script test.script:2: tap: no object at 'Canvas/Missing'"},
        {"tap Canvas/TestPanel/Visual/Title\n",
         "script test.script:1: tap: 'Canvas/TestPanel/Visual/Title' has no button"},
    };
    for (const auto& c : cases) {
        const ScenarioScript s = Script(c.text);
        ScenarioDriver d(host, s);
        const ScenarioResult r = d.Run();
        // A name that leads nowhere, or to an object without a button, is a mistake in the script
        // and gives 2; a button that exists but cannot be pressed gives 1.
        EXPECT_EQ(r.exitCode, 2) << c.text;
        EXPECT_EQ(r.message, c.message);
    }
}

TEST_F(ScenarioDriverTest, ExpectChecksTheDumpMidRun) {
    // Without these sections the dump would have no 'test' part and the expect lines would fail
    // for want of it.
    host.RegisterDumpSections();
    // Dots step into the dump, with a number picking an array element, so test.player.0 is the
    // first coordinate. A word matches a string with or without quotes.
    const ScenarioScript ok = Script(
        "expect test.clicks = 0\n"
        "tap Canvas/OpenButton\n"
        "tap Canvas/TestPanel/Visual/CountButton\n"
        "expect test.clicks = 1\n"
        "expect test.nextAd = finished\n"
        "expect test.nextAd = \"finished\"\n"
        "expect test.joystickHeld = false\n"
        "expect test.player.0 = 0.0\n");
    ScenarioDriver d(host, ok);
    const ScenarioResult r = d.Run();
    EXPECT_EQ(r.exitCode, 0) << r.message;

    // The host is the one from above, so its click count is already 1.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"expect test.clicks = 2", "script test.script:1: expect: test.clicks is 1, expected 2"},
        {"expect test.nextAd = skipped",
         "script test.script:1: expect: test.nextAd is \"finished\", expected \"skipped\""},
        {"expect test.wallet = 5", "script test.script:1: expect: the dump has no 'test.wallet'"},
        {"expect test.player.7 = 5", "script test.script:1: expect: the dump has no 'test.player.7'"},
    };
    for (const auto& c : cases) {
        const ScenarioScript s = Script(c.line);
        ScenarioDriver bad(host, s);
        const ScenarioResult res = bad.Run();
        EXPECT_EQ(res.exitCode, 1) << c.line;
        EXPECT_EQ(res.message, c.message);
    }
}

namespace {
// Counts the frames in which a key went down, as the game's debug keys read it.
class KeyCounter : public Component {
public:
    int downs = 0;
    void Update() override { downs += Input::GetKeyDown(Key::J) ? 1 : 0; }
};
}  // namespace

TEST_F(ScenarioDriverTest, KeyGoesDownForOneFrame) {
    auto* counter = host.scene().CreateGameObject("Keys")->AddComponent<KeyCounter>();
    // Were J still down after the first line, the second press would not count as new: GetKeyDown
    // answers only in the frame a key goes down. The small j names the same key.
    const ScenarioScript s = Script("key J\nframes 3\nkey j\nframes 1\n");
    ScenarioDriver d(host, s);
    ASSERT_EQ(d.Run().exitCode, 0);
    EXPECT_EQ(counter->downs, 2);
}

TEST_F(ScenarioDriverTest, PausedTimeRunsNoFramesButReachesTheClock) {
    host.RegisterDumpSections();
    // While paused, time adds to the idle seconds and no frame runs: 3600 s plus 30 frames, which
    // is 1 s, make 3601. The wait after quit adds to neither.
    const ScenarioScript s = Script("pause\nwait 3600\nframes 30\nresume\nad skipped\nquit\nwait 5\n");
    ScenarioDriver d(host, s);
    ASSERT_EQ(d.Run().exitCode, 0);
    EXPECT_EQ(d.framesRun(), 0);
    const nlohmann::json j = ScenarioDump::Collect();
    EXPECT_FLOAT_EQ(j["test"]["idleSeconds"].get<float>(), 3601.0f);
    EXPECT_EQ(j["test"]["paused"], false);
    EXPECT_EQ(j["test"]["nextAd"], "skipped");
}

TEST(ScenarioDump, SectionsAreCollectedAndReplacedByName) {
    ScenarioDump::Clear();
    ScenarioDump::AddSection("wallet", [] { return nlohmann::json{{"dollars", 5}}; });
    // The same name replaces the section but keeps its place, so 'wallet' is listed once and still
    // first.
    ScenarioDump::AddSection("wallet", [] { return nlohmann::json{{"dollars", 7}}; });
    ScenarioDump::AddSection("bots", [] { return nlohmann::json::array(); });
    EXPECT_EQ(ScenarioDump::SectionNames(), (std::vector<std::string>{"wallet", "bots"}));
    // Asking the number 3 for a key throws. Collect must turn that into an 'error' entry for this
    // section and still fill the others.
    ScenarioDump::AddSection("broken", []() -> nlohmann::json { return nlohmann::json(3).at("x"); });
    const nlohmann::json j = ScenarioDump::Collect();
    EXPECT_EQ(j["wallet"]["dollars"], 7);
    EXPECT_TRUE(j["bots"].is_array());
    EXPECT_TRUE(j["broken"].contains("error"));
    std::string error;
    EXPECT_FALSE(ScenarioDump::WriteFile("/nonexistent-dir/x.json", &error));
    EXPECT_NE(error.find("cannot write dump file /nonexistent-dir/x.json"), std::string::npos);
    ScenarioDump::Clear();
}

TEST(HeadlessRunner, WritesTheDumpAndReportsBadScripts) {
    const std::string dir = testing::TempDir();
    const std::string script = dir + "/runner.script";
    const std::string dump = dir + "/runner.json";
    // Taps cost no frames, so the 15 frames in the dump are the 0.5 s wait.
    std::ofstream(script) << "tap Canvas/OpenButton\nwait 0.5\ntap Canvas/TestPanel/Visual/CountButton\n";
    HeadlessOptions o;
    o.scriptPath = script;
    o.dumpPath = dump;
    ASSERT_EQ(RunHeadlessScript(o), 0);
    std::ifstream in(dump);
    const nlohmann::json j = nlohmann::json::parse(in);
    EXPECT_EQ(j["test"]["clicks"], 1);
    EXPECT_EQ(j["run"]["frames"], 15);
    ASSERT_EQ(j["panels"].size(), 1u);
    EXPECT_EQ(j["panels"][0]["name"], "Canvas/TestPanel");
    EXPECT_EQ(j["panels"][0]["shown"], true);
    // Found by searching the printed JSON, so the button's place in the list does not matter. It
    // relies on nlohmann printing keys in sorted order without spaces.
    EXPECT_NE(j["buttons"].dump().find("{\"path\":\"Canvas/TestPanel/Visual/CloseButton\",\"pressable\":true}"),
              std::string::npos)
        << j["buttons"].dump();

    std::ofstream(script) << "wait 1\nfly away\n";
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunHeadlessScript(o), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "script " + script + ":2: unknown command 'fly'\n");
}

}  // namespace

namespace {

TEST(HeadlessRunner, TheGameClockFollowsFramesAndPausedTime) {
    const std::string dir = testing::TempDir();
    const std::string script = dir + "/clock.script";
    const std::string dump = dir + "/clock.json";
    std::ofstream(script) << "wait 2\npause\nwait 3600\nresume\nwait 1\n";
    // The factory is how the game hooks in; here it adds a section reading the game's clock.
    SetScenarioHostFactory([](const HeadlessOptions&) {
        auto host = std::make_unique<TestScenarioHost>();
        ScenarioDump::AddSection("clock", [] {
            return nlohmann::json((DateTime::Now() - DateTime::SystemNow()).TotalSeconds());
        });
        return host;
    });
    HeadlessOptions o;
    o.scriptPath = script;
    o.dumpPath = dump;
    const int code = RunHeadlessScript(o);
    // The factory is taken out before the checks: a failed ASSERT leaves the test at once, and
    // later tests would get this host.
    SetScenarioHostFactory({});
    ASSERT_EQ(code, 0);
    std::ifstream in(dump);
    const nlohmann::json j = nlohmann::json::parse(in);
    EXPECT_FALSE(j.contains("test"));  // the factory's host registered no test section
    EXPECT_DOUBLE_EQ(j["run"]["idleSeconds"].get<double>(), 3600.0);
    // 3 s of frames and an hour paused, less the little wall time the run itself took.
    EXPECT_NEAR(j["clock"].get<double>(), 3603.0, 2.0);
    // After the run the system clock is back.
    EXPECT_NEAR((DateTime::Now() - DateTime::SystemNow()).TotalSeconds(), 0.0, 1.0);
}

}  // namespace

namespace {

TEST(HeadlessRunner, DumpsEveryGateWithItsBlockers) {
    const std::string dir = testing::TempDir();
    const std::string script = dir + "/gates.script";
    const std::string dump = dir + "/gates.json";
    std::ofstream(script) << "frames 1\n";
    ConditionalPerformer gate;
    // The blocking object is in a scene of its own, not in the one the runner plays, and the gate
    // is still expected in the dump.
    Scene blockers;
    GameObject* screen = blockers.CreateGameObject("UpgradeScreen");
    gate.Init([] {}, [] {}, "CashRain");
    gate.AddCondition(*screen);
    HeadlessOptions o;
    o.scriptPath = script;
    o.dumpPath = dump;
    ASSERT_EQ(RunHeadlessScript(o), 0);
    std::ifstream in(dump);
    const nlohmann::json j = nlohmann::json::parse(in);
    // Other gates may be listed as well, so this one is picked by name; it stays null if it is
    // missing.
    nlohmann::json mine;
    for (const auto& p : j["performers"])
        if (p["name"] == "CashRain") mine = p;
    ASSERT_FALSE(mine.is_null()) << j["performers"].dump();
    EXPECT_EQ(mine["blocked"], true);
    EXPECT_EQ(mine["blockers"], nlohmann::json::array({"UpgradeScreen"}));
}

}  // namespace

namespace {

// Walks relative to the main camera's heading, as the player's movement does.
class CameraRelativeWalker : public Component {
public:
    Ref<FixedJoystick> joystick;
    void FixedUpdate() override {
        FixedJoystick* j = joystick.Get();
        const Camera* cam = Camera::main();
        if (!j || !cam) return;
        glm::vec2 d = j->Direction();
        // Normalizing a zero vector would divide by zero, so a stick at rest, shorter than
        // 0.00001, moves nothing.
        if (glm::dot(d, d) < 1e-10f) return;
        d = glm::normalize(d);
        // Only the heading is used. With the camera's tilt of 30 degrees included, the step would
        // leave the ground plane.
        const glm::vec3 v = Transform::Euler({0, cam->transform().eulerAngles().y, 0}) * glm::vec3(d.x, 0, d.y);
        transform().Translate(v * 4.0f * Time::fixedDeltaTime());
    }
};

TEST(SceneScenarioHost, WalkToSteersRelativeToTheCameraAndFindsThePlayerByTag) {
    Scene scene;
    Scene::SetCurrent(&scene);
    {
        // The host is made before the scene has any objects, so it has to look them up when asked.
        SceneScenarioHost host(scene);
        GameObject* canvas = scene.CreateGameObject("Canvas");
        auto* stick = scene.CreateGameObject("Joystick", &canvas->transform())->AddComponent<FixedJoystick>();
        GameObject* camObj = scene.CreateGameObject("Main Camera");
        camObj->tag = "MainCamera";
        camObj->AddComponent<Camera>();
        camObj->transform().SetEulerAngles({30, 90, 0});
        GameObject* hero = scene.CreateGameObject("Hero");
        hero->tag = "Player";
        hero->AddComponent<CameraRelativeWalker>()->joystick = stick;
        scene.CreateGameObject("Goal")->transform().SetPosition({-3, 0, 5});

        EXPECT_EQ(host.joystick(), stick);
        EXPECT_NEAR(host.CameraHeading(), 90.0f, 1e-3f);
        std::string error;
        const auto s = ScenarioScript::Parse("walk-to \"Goal\" 10\n", "cam.script", &error);
        ASSERT_TRUE(s) << error;
        ScenarioDriver d(host, *s);
        const ScenarioResult r = d.Run();
        // The camera is turned by 90 degrees: steering as if it faced along z would send the hero
        // off at a right angle, and the line would time out after 10 s.
        ASSERT_EQ(r.exitCode, 0) << r.message;
        const glm::vec3 p = *host.PlayerPosition();
        // The goal is at x -3, z 5, hence the plus 3 and minus 5. The way there is sqrt(9 + 25).
        EXPECT_LE(glm::length(glm::vec2(p.x + 3, p.z - 5)), ScenarioDriver::kArriveDistance);
        // A straight line: about 5.83 units at 4 units per second.
        EXPECT_NEAR(d.gameSeconds(), 5.83 / 4.0, 0.2);

        int answers = 0;
        host.onAdAnswer = [&](ScenarioAdAnswer a) { answers += a == ScenarioAdAnswer::NoConnection ? 1 : 0; };
        host.SetNextAdAnswer(ScenarioAdAnswer::NoConnection);
        EXPECT_EQ(answers, 1);
        TweenEngine::KillAll();
    }
    // The scene is a local, so the process-wide pointer to it is cleared before it goes.
    Scene::SetCurrent(nullptr);
}

}  // namespace
