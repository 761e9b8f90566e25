// An idle frame of the default world allocates nothing: no list rebuilt, no string formatted for a
// label that did not change, no callback copied. Measured with a counting allocator (this test
// executable's own operator new) over many frames of a settled world, with the player standing
// still and nothing being bought; the autosave, which writes a file, is left out.
#include <gtest/gtest.h>
#include <imgui.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>
#include "allocations/CountingAllocator.h"
#include "app/GameRuntime.h"
#include "app/GameScenarioHost.h"
#include "app/GameWindow.h"
#include "bootstrap/GameController.h"
#include "content/FirstLook.h"
#include "content/DefaultWorld.h"
#include "persistence/DateTime.h"
#include "persistence/SavingManager.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/FrameDriver.h"
#include "platform/Scene.h"
#include "player/PlayerController.h"
#include "world/Building.h"

namespace {

// ImGui allocates through a hook of its own: counted too, so the canvas drawing is measured whole.
const bool kImGuiCounted = [] {
    ImGui::SetAllocatorFunctions([](std::size_t n, void*) { return counting_allocator::Malloc(n); },
                                 [](void* p, void*) { std::free(p); });
    return true;
}();

// Keeps the compiler from dropping an allocation it can see is unused.
void Escape(void* p) { asm volatile("" : : "g"(p) : "memory"); }

long CountWhile(const std::function<void()>& work) {
    counting_allocator::Start();
    work();
    return counting_allocator::Stop();
}

TEST(CountingAllocator, CountsEveryKindOfAllocationOnlyWhileCounting) {
    struct Case {
        const char* what;
        std::function<void()> work;
        bool allocates;
    };
    struct alignas(64) Wide {
        char bytes[64];
    };
    const std::vector<Case> cases = {
        {"new",
         [] {
             auto* p = new int(1);
             Escape(p);
             delete p;
         },
         true},
        {"array new",
         [] {
             auto* p = new char[64];
             Escape(p);
             delete[] p;
         },
         true},
        {"over-aligned new",
         [] {
             auto* p = new Wide;
             Escape(p);
             delete p;
         },
         true},
        {"nothrow new",
         [] {
             auto* p = new (std::nothrow) int(1);
             Escape(p);
             delete p;
         },
         true},
        {"ImGui's allocator",
         [] {
             void* p = ImGui::MemAlloc(32);
             Escape(p);
             ImGui::MemFree(p);
         },
         true},
        {"a string past its inline buffer",
         [] {
             std::string s(100, 'x');
             Escape(s.data());
         },
         true},
        {"a callback too big to hold inline",
         [] {
             std::vector<int> big(4, 1);
             std::function<int()> f = [big] { return big[0]; };
             Escape(&f);
         },
         true},
        {"a short string",
         [] {
             std::string s = "short";
             Escape(s.data());
         },
         false},
        {"arithmetic",
         [] {
             volatile int x = 2;
             x = x * 3;
         },
         false},
    };
    for (const Case& c : cases) {
        const long n = CountWhile(c.work);
        if (c.allocates) EXPECT_GE(n, 1) << c.what;
        else EXPECT_EQ(n, 0) << c.what << ", first at:\n" << counting_allocator::FirstAllocation();
    }
    void* outside = ::operator new(16);
    Escape(outside);
    ::operator delete(outside);
    EXPECT_EQ(counting_allocator::Stop(), 0) << "nothing is counted once stopped";
}

// The default world with its own data folder and a pinned clock, as a fresh game starts it.
struct IdleWorld : ::testing::Test {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("idle_frame_" + std::to_string(::getpid()));
    double played = 0.0;

    void SetUp() override {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        GameRuntimeOptions options;
        options.dataDir = folder.string();
        options.seed = 1;
        ASSERT_TRUE(GameRuntime::Configure(options));
        GameRuntime::SetWorldBuilder(&BuildDefaultWorld);
        const DateTime start = DateTime::FromParts(2026, 6, 1, 12, 0, 0, 0, DateTimeKind::Local);
        DateTime::SetNowProvider([this, start] { return start + TimeSpan::FromSeconds(played); });
        Application::Reset();
    }
    void TearDown() override {
        counting_allocator::Stop();
        Application::Reset();
        DateTime::SetNowProvider({});
        DataFolder::SetOverride({});
        std::filesystem::remove_all(folder);
    }
    // The world as the measured frames find it: the look chosen, settled, nobody walking, nothing bought.
    static void ExpectIdle(Scene& scene) {
        PlayerController* player = scene.FindObjectOfType<PlayerController>(true);
        GameController* game = scene.FindObjectOfType<GameController>(true);
        ASSERT_TRUE(player && game);
        EXPECT_FALSE(player->IsMove());
        GameObject* selection = scene.Find("Canvas/SelectGenderScreen/Visual");
        EXPECT_FALSE(selection && selection->activeInHierarchy()) << "the look is chosen: the game plays";
        for (const Building* b : game->allBuildings) EXPECT_FALSE(b->IsActive()) << b->gameObject().Path();
    }
    static void WithoutAutosave() {
        ASSERT_TRUE(SavingManager::Instance());
        SavingManager::Instance()->AutosaveInterval = 0.0f;
    }
};

TEST_F(IdleWorld, AHeadlessFrameAllocatesNothing) {
    GameScenarioHost host;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            host.StepFrame();
            played += host.FrameDelta();
        }
    };
    WithoutAutosave();
    frames(3);
    ChooseFirstLook(host.scene(), [&](float s) { frames(static_cast<int>(s * 30.0f + 0.5f)); });
    frames(5 * 30);  // the stack, the camera and the counters settle
    ExpectIdle(host.scene());
    // Long enough for whatever runs now and then (the font's scan of the texts, timers).
    const long allocations = CountWhile([&] { frames(20 * 30); });
    EXPECT_EQ(allocations, 0) << "the first of them at:\n" << counting_allocator::FirstAllocation();
}

TEST_F(IdleWorld, ADrawnFrameAllocatesNothing) {
    // The first look is tapped after start-up and confirmed a second later; then the world settles.
    constexpr int kTapLook = 3, kPlay = kTapLook + 30, kSettle = kPlay + 5 * 30, kMeasured = 10 * 30;
    WindowOptions o;
    o.width = 180;
    o.height = 320;
    o.uncapped = true;
    // A screenshot run steps game time exactly, a thirtieth of a second a frame, as the headless one does.
    o.screenshotPath = folder / "last.png";
    o.frames = kSettle + kMeasured + 1;
    o.assetsDir = COINSTACK_SOURCE_DIR "/assets";
    o.sceneBuilder = [](Scene& scene) { GameRuntime::BuildScene(scene, *FrameDriver::Current()); };
    // The overlay runs once in every drawn frame: from one call to another is whole frames.
    int drawn = 0;
    long allocations = -1;
    o.overlay = [&] {
        ++drawn;
        if (drawn == 1) WithoutAutosave();
        if (drawn == kTapLook || drawn == kPlay) {
            Scene& scene = *Scene::Current();
            const char* path = drawn == kTapLook ? "Canvas/SelectGenderScreen/Visual/Look0"
                                                 : "Canvas/SelectGenderScreen/Visual/Select";
            GameObject* button = scene.Find(path);
            ASSERT_TRUE(button && button->activeInHierarchy()) << path;
            ASSERT_TRUE(button->GetComponent<Button>()->Press()) << path;
        }
        if (drawn == kSettle) {
            EXPECT_FALSE(Application::isPaused()) << "the measured frames play the game";
            ExpectIdle(*Scene::Current());
            counting_allocator::Start();
        }
        if (drawn == kSettle + kMeasured) allocations = counting_allocator::Stop();
    };
    {
        GameWindow window(o);
        ASSERT_EQ(window.Run(), 0);
    }
    ASSERT_EQ(drawn, o.frames);
    EXPECT_EQ(allocations, 0) << "the first of them at:\n" << counting_allocator::FirstAllocation();
}

}  // namespace
