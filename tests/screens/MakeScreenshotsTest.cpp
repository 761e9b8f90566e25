/*
 * Follows a screenshot from the key press to the file, by playing short scripts against a test
 * host. The key queues a request, a later drawn frame writes the PNG, and the outcome comes back
 * as a line on the screen. File numbers continue from the highest one in the folder and, within a
 * run, from the last one used. The ScreenCapture tests check the bounded request queue and the
 * reading of file names without a scene.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include "app/ScenarioDriver.h"
#include "app/ScenarioDump.h"
#include "app/TestScenarioHost.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "platform/ScreenCapture.h"
#include "platform/input/Input.h"
#include "platform/tween/TweenEngine.h"
#include "screens/MakeScreenshots.h"
#include "screens/ScreenMessageController.h"

namespace fs = std::filesystem;

namespace {

// The plain scenario scene with the screenshot key, in a data folder of its own. Shots are
// drawn as the scenario camera draws them (offscreen OpenGL under the tests).
class ScreenshotKeyTest : public ::testing::Test {
protected:
    ScreenshotKeyTest() {
        // The process id keeps test processes running side by side out of each other's folders.
        // The folder is still emptied first, as an id can come round again.
        data = fs::temp_directory_path() / ("coinstack-shots-" + std::to_string(::getpid()));
        fs::remove_all(data);
        fs::create_directories(data);
        DataFolder::SetOverride(data);
        ScreenMessageController::ClearShared();
        ScreenMessageController::SetShowDebug(true);
        GameObject* go = host.scene().CreateGameObject("Shots");
        shots = go->AddComponent<MakeScreenshots>();
    }
    ~ScreenshotKeyTest() override {
        // Drains requests that were never drawn; the queue is static and would hand them to the
        // next test.
        ScreenCapture::TakeRequests();
        ScreenMessageController::ClearShared();
        ScenarioDump::Clear();
        TweenEngine::KillAll();
        // The override is lifted before the folder is deleted, so nothing is directed to a folder
        // that is gone.
        DataFolder::SetOverride("");
        fs::remove_all(data);
    }
    // Each call makes a new driver but keeps the host, so the scene and its shot counter carry on
    // from one script to the next.
    ScenarioResult Play(const std::string& text) {
        std::string error;
        auto script = ScenarioScript::Parse(text, "shots.script", &error);
        EXPECT_TRUE(script) << error;
        ScenarioDriver driver(host, *script);
        return driver.Run();
    }
    std::vector<std::string> ScreenLines() const {
        std::vector<std::string> out;
        for (const auto& b : ScreenMessageController::LogMessages()) out.push_back(b.Message);
        return out;
    }
    fs::path data;
    TestScenarioHost host;
    MakeScreenshots* shots = nullptr;
};

}  // namespace

TEST_F(ScreenshotKeyTest, ShotsAreNumberedAfterTheLastOneThereAndNeverOverwrite) {
    const fs::path folder = data / "Screenshots";
    fs::create_directories(folder);
    // An older shot of another size and scene, and a file that is not a shot.
    std::ofstream(folder / "Sreenshot07_100x200__SceneIDOther.png") << "keep";
    std::ofstream(folder / "notes.txt") << "x";
    Log::Capture quiet;
    // Each key is followed by a frame, because the shot is taken when that frame is drawn. The old
    // shot's 07 leads to 08 and 09, though its size and scene differ.
    ASSERT_EQ(Play("frames 1\nkey Space\nframes 1\nkey Space\nframes 1\n").exitCode, 0);
    for (const char* name : {"Sreenshot08_540x960__SceneIDGame.png", "Sreenshot09_540x960__SceneIDGame.png"}) {
        SCOPED_TRACE(name);
        EXPECT_GT(fs::file_size(folder / name), 1000u) << "a drawn PNG";
    }
    std::ifstream old(folder / "Sreenshot07_100x200__SceneIDOther.png");
    std::string kept;
    old >> kept;
    EXPECT_EQ(kept, "keep");
    EXPECT_EQ(ScreenLines(), (std::vector<std::string>{"Screenshot 08 saved", "Screenshot 09 saved"}));
}

TEST_F(ScreenshotKeyTest, TheFolderIsMadeWhenMissingAndAFailureIsReported) {
    Log::Capture quiet;
    ASSERT_EQ(Play("frames 1\nkey Space\nframes 1\n").exitCode, 0);
    EXPECT_TRUE(fs::exists(data / "Screenshots" / "Sreenshot01_540x960__SceneIDGame.png"));

    // A plain file where the folder should be: nothing can be written there.
    fs::remove_all(data / "Screenshots");
    // A folder cannot be created where a file of that name exists, so the write fails whatever
    // rights the user has.
    std::ofstream(data / "Screenshots") << "in the way";
    ScreenMessageController::ClearShared();
    ScreenMessageController::SetShowDebug(true);
    Log::Capture log;
    ASSERT_EQ(Play("key Space\nframes 1\n").exitCode, 0) << "the game reports it; the script goes on";
    const auto lines = ScreenMessageController::LogMessages();
    ASSERT_EQ(lines.size(), 1u);
    // Shot 01 was deleted with its folder, so the disk alone would give 01 again; the component
    // remembers that it was used.
    EXPECT_EQ(lines[0].Message, "Screenshot 02 failed") << "numbers are not reused within a run";
    EXPECT_EQ(lines[0].Color.x, 1.0f);
    bool logged = false;
    for (const LogEntry& e : log.lines())
        logged |= e.level == LogLevel::Error && e.text.find("could not be written") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(ScreenCapture, WaitingRequestsAreBoundedAndCanBeRefused) {
    // Empties the shared queue, so the limit is counted from zero.
    ScreenCapture::TakeRequests();
    int refused = 0;
    std::string reason;
    const auto done = [&](bool ok, const std::string& why) {
        if (!ok) {
            ++refused;
            reason = why;
        }
    };
    // Goes two past the limit. Those two are refused inside the call itself, while the others wait
    // without their callback having run.
    for (std::size_t i = 0; i < ScreenCapture::kMaxPending + 2; ++i) ScreenCapture::CaptureScreenshot("a.png", done);
    EXPECT_EQ(refused, 2);
    // Every waiting callback now runs with a refusal. They refer to this test's local variables,
    // so none may stay queued after it returns.
    ScreenCapture::RefuseAll("nothing draws in a headless run");
    EXPECT_EQ(refused, 2 + static_cast<int>(ScreenCapture::kMaxPending));
    EXPECT_EQ(reason, "screenshot 'a.png': nothing draws in a headless run");
    EXPECT_FALSE(ScreenCapture::HasRequests());
}

TEST(ScreenCapture, LastNumberReadsOnlyShotNames) {
    const fs::path dir = fs::temp_directory_path() / ("coinstack-numbers-" + std::to_string(::getpid()));
    // With the folder gone, the first lookup meets a missing directory and has to give 0 instead
    // of failing.
    fs::remove_all(dir);
    EXPECT_EQ(ScreenCapture::LastNumber(dir), 0) << "no folder yet";
    fs::create_directories(dir);
    // Only the first two names count. The others have no digits, no underscore right after the
    // digits, or a different spelling of the prefix, so the larger 999 and 500 are ignored.
    for (const char* name : {"Sreenshot03_1x1__SceneIDGame.png", "Sreenshot112_1x1__SceneIDGame.png",
                             "Sreenshot_1x1.png", "Sreenshot999x.png", "Screenshot500_1x1.png"})
        std::ofstream(dir / name) << "x";
    EXPECT_EQ(ScreenCapture::LastNumber(dir), 112);
    // The number is padded to two digits but not cut to them: 7 is followed by 08, and 112 by 113.
    EXPECT_EQ(ScreenCapture::NextPath(dir, 540, 960, "Game").filename(), "Sreenshot113_540x960__SceneIDGame.png");
    fs::remove_all(dir);
}
