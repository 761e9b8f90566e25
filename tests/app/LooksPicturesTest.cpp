// Every look in every colour and clothing stage, the decoration window's pages and each room's looks
// level by level, drawn as the game draws them: every colour, stage, tab clip and level must change
// the picture. COINSTACK_LOOKS_SHEETS=DIR also writes the two contact sheets and the pages there
// (docs/screenshots/ keeps them).
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <stb/stb_image.h>
#include "app/GameRuntime.h"
#include "app/GameScenarioHost.h"
#include "app/Screenshot.h"
#include "bootstrap/GameController.h"
#include "content/DefaultWorld.h"
#include "persistence/DateTime.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "player/PlayerController.h"
#include "player/SkinManager.h"
#include "screens/CanvasController.h"
#include "screens/PanelBase.h"
#include "world/Chunk.h"

namespace {

// Holds a decoded screenshot at four bytes a pixel, so rgba has w * h * 4 entries.
struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;  // top row first
};

bool Load(const std::filesystem::path& p, Picture& img) {
    int n = 0;
    // The final 4 makes stb deliver four channels whatever the file holds; n receives the file's
    // own channel count and is not used.
    unsigned char* data = stbi_load(p.c_str(), &img.w, &img.h, &n, 4);
    if (!data) return false;
    // Copied into the vector because the buffer belongs to stb and is freed on the next line. The
    // casts come before the multiplication so that it is done in size_t, not int.
    img.rgba.assign(data, data + static_cast<std::size_t>(img.w) * static_cast<std::size_t>(img.h) * 4);
    stbi_image_free(data);
    return true;
}

// Pixels whose colour differs clearly between two pictures of the same size.
int Changed(const Picture& a, const Picture& b) {
    // A pixel counts when its red, green and blue differences add up to more than 30: 10 + 10 + 10
    // does not count, 11 + 10 + 10 does. Alpha is ignored. The loop runs over a's size and indexes
    // b with it, so b must not be smaller.
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4)
        if (std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                std::abs(a.rgba[i + 2] - b.rgba[i + 2]) >
            30)
            ++n;
    return n;
}

// Half-size tiles in a grid, written bottom-up as the PNG writer expects.
void WriteSheet(const std::filesystem::path& path, const std::vector<std::vector<Picture>>& rows) {
    // The first picture sets the tile size for the whole sheet, so there must be at least one and
    // all need the same size.
    const int tw = rows[0][0].w / 2, th = rows[0][0].h / 2;
    // The first row sets the number of columns; a longer row further down would not fit the
    // buffer.
    const int cols = static_cast<int>(rows[0].size()), w = tw * cols, h = th * static_cast<int>(rows.size());
    // Filled with 255, so a cell without a picture stays opaque white.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 255);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const Picture& p = rows[r][c];
            for (int y = 0; y < th; ++y)
                for (int x = 0; x < tw; ++x) {
                    // Takes every second pixel of every second row, with no averaging: tile pixel
                    // (3, 5) comes from picture pixel (6, 10).
                    const std::size_t from = (static_cast<std::size_t>(y * 2) * static_cast<std::size_t>(p.w) +
                                              static_cast<std::size_t>(x * 2)) *
                                             4;
                    const int oy = h - 1 - (static_cast<int>(r) * th + y), ox = static_cast<int>(c) * tw + x;
                    const std::size_t to =
                        (static_cast<std::size_t>(oy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(ox)) * 4;
                    for (int k = 0; k < 4; ++k)
                        out[to + static_cast<std::size_t>(k)] = p.rgba[from + static_cast<std::size_t>(k)];
                }
        }
    std::string error;
    // A failed ASSERT leaves this function only; the calling test carries on after it.
    ASSERT_TRUE(Screenshot::WritePng(path, w, h, out, error)) << error;
}

struct LooksPictures : ::testing::Test {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("looks_pictures_" + std::to_string(::getpid()));
    std::unique_ptr<GameScenarioHost> host;
    // Numbers the screenshot files. The latest one is always shot - 1, which keep in the test
    // below uses to find it.
    int shot = 0;

    void SetUp() override {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        GameRuntimeOptions o;
        o.dataDir = (folder / "data").string();
        o.seed = 1;
        // The options and the world builder are handed over before the host is created in this
        // function; keep that order when adding settings.
        GameRuntime::Configure(o);
        GameRuntime::SetWorldBuilder(&BuildDefaultWorld);
        Application::Reset();
        host = std::make_unique<GameScenarioHost>();
        Seconds(0.1f);
    }
    void TearDown() override {
        // The host is destroyed first, while the application state and the data folder it ran with
        // are still in place. The files go last.
        host.reset();
        Application::Reset();
        DataFolder::SetOverride({});
        std::filesystem::remove_all(folder);
    }
    // Plays s seconds at 30 frames a second, rounded to the nearest frame: 1.4 gives 42, 0.1 gives
    // 3 and 1/30 gives 1. Without the added 0.5, a product just under a whole number would lose a
    // frame.
    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(s * 30.0f + 0.5f); i < n; ++i) host->StepFrame();
    }
    void Tap(const std::string& path) {
        GameObject* go = host->scene().Find(path);
        // Fails with the path if the object is missing or the button refuses the press. The object
        // found must carry a Button, since the component is used unchecked. The ASSERT leaves Tap,
        // not the test that called it.
        ASSERT_TRUE(go && go->GetComponent<Button>()->Press()) << path;
    }
    // Draws the scene now; skips the test where nothing can draw.
    bool Shoot(Picture& out) {
        // The number goes up on every call, even when drawing fails, so no picture overwrites an
        // earlier one.
        const auto path = folder / ("shot" + std::to_string(shot++) + ".png");
        std::string error;
        if (!host->Screenshot(path.string(), error)) return false;
        return Load(path, out);
    }
};

TEST_F(LooksPictures, EveryLookInEveryColourAndEveryRoomLevelChangesThePicture) {
    PlayerController* player = host->scene().FindObjectOfType<PlayerController>(true);
    ASSERT_TRUE(player && player->skinManager);
    SkinManager* skins = player->skinManager.Get();
    const char* sheets = std::getenv("COINSTACK_LOOKS_SHEETS");
    // Copies the file of the latest shot, so it has to be called straight after the Shoot it
    // belongs to. The target folder must already exist, because copy_file creates none.
    auto keep = [&](const char* name) {
        if (sheets)
            std::filesystem::copy_file(folder / ("shot" + std::to_string(shot - 1) + ".png"),
                                       std::filesystem::path(sheets) / name,
                                       std::filesystem::copy_options::overwrite_existing);
    };
    // The selection as a first start opens it, with the first look tapped.
    Tap("Canvas/SelectGenderScreen/Visual/Look0");
    Seconds(1.4f);
    Picture selection;
    if (!Shoot(selection)) GTEST_SKIP() << "no video driver to draw with";
    keep("look-selection.png");
    // A row per colour, and the dressed-up stage in the first colour under them.
    std::vector<std::vector<Picture>> lookRows(static_cast<std::size_t>(skins->colorsCount) + 1);
    // Each look adds one picture to every row, so looks become columns and colours rows. With 3
    // colours there are 4 rows, the last for the dressed-up stage.
    for (int look = 0; look < skins->SkinsCount(); ++look) {
        Tap("Canvas/SelectGenderScreen/Visual/Look" + std::to_string(look));
        Seconds(1.4f);
        for (int colour = 0; colour < skins->colorsCount; ++colour) {
            player->SelectColor(colour);
            Seconds(1.0f / 30.0f);
            Picture p;
            if (!Shoot(p)) GTEST_SKIP() << "no video driver to draw with";
            // The previous colour's row already ends with this look's picture, so back() compares
            // two colours of the same look. The first colour has nothing before it to compare
            // with.
            if (colour > 0) {
                EXPECT_GT(Changed(p, lookRows[static_cast<std::size_t>(colour) - 1].back()), 400)
                    << "look " << look << " colour " << colour;
            }
            lookRows[static_cast<std::size_t>(colour)].push_back(std::move(p));
        }
        // Back to the first colour, so that the comparison with lookRows.front() shows the change
        // of clothes and not a change of colour.
        player->SelectColor(0);
        skins->EnableSkinStage(1);
        Seconds(1.0f / 30.0f);
        Picture dressed;
        // An ASSERT rather than a skip from here on: drawing has already worked, so a failure now
        // is a real one.
        ASSERT_TRUE(Shoot(dressed));
        EXPECT_GT(Changed(dressed, lookRows.front().back()), 400) << "look " << look << " dressed up";
        lookRows.back().push_back(std::move(dressed));
        skins->SetSkinStage();
    }
    Tap("Canvas/SelectGenderScreen/Visual/Select");
    Seconds(0.5f);

    // The decoration window, page by page, with the money for a room look.
    player->ResourceCounts().front().count = 1250;
    CanvasController* canvas = host->scene().FindObjectOfType<CanvasController>(true);
    ASSERT_TRUE(canvas && canvas->DecorationWindow());
    canvas->DecorationWindow()->Show();
    Seconds(1.0f);
    Picture upgrades;
    ASSERT_TRUE(Shoot(upgrades));
    keep("decoration-upgrade-page.png");
    const std::string window = "Canvas/DecorationWindow/Visual/";
    Tap(window + "Tabs/Looks");
    // Three frames are enough to catch the tab's clip on its way. The second shot comes a full
    // second later, and the two must differ for the clip to have played.
    Seconds(0.1f);
    Picture midTab, looks;
    ASSERT_TRUE(Shoot(midTab));
    Seconds(1.0f);
    ASSERT_TRUE(Shoot(looks));
    keep("decoration-look-page.png");
    EXPECT_GT(Changed(midTab, looks), 2000) << "the tab's clip is under way a tenth of a second in";
    Tap(window + "Tabs/Room1");
    Seconds(1.0f);
    Tap(window + "RoomPage1/Visual/Buttons/Button0");
    Seconds(1.0f);
    Picture room;
    ASSERT_TRUE(Shoot(room));
    keep("decoration-room-page.png");
    // Ten times the limit used for the clip, because a whole page has been replaced.
    EXPECT_GT(Changed(room, looks), 20000);
    Tap(window + "Tabs/Room2");
    Seconds(1.0f);
    Picture locked;
    ASSERT_TRUE(Shoot(locked));
    keep("decoration-room2-locked.png");
    Tap(window + "Close");
    Seconds(1.0f);

    GameController* game = host->game();
    ASSERT_TRUE(game);
    std::vector<std::vector<Picture>> roomRows;
    for (Chunk* room : game->chunks) {
        room->StartUpgrade();
        // The camera brain eases over to the room's camera.
        Seconds(2.0f);
        // Opens a row for this room before its first shot, so that back().back() below is the
        // previous level of the same room and never of another.
        roomRows.emplace_back();
        for (int level = 0; level <= 3; ++level) {
            // Floor, walls and props move to the level together, so the picture shows the room as
            // a whole. The check therefore cannot tell which of the three failed to change.
            room->visualModule.floorVisualModule->SetLevel(level);
            room->visualModule.wallsVisualModule->SetLevel(level);
            room->visualModule.propsVisualModule->SetLevel(level);
            Seconds(1.0f / 30.0f);
            Picture p;
            ASSERT_TRUE(Shoot(p));
            if (level > 0) {
                EXPECT_GT(Changed(p, roomRows.back().back()), 20000) << room->gameObject().name << " level " << level;
            }
            roomRows.back().push_back(std::move(p));
        }
        // Upgrade mode ends before the next room starts its own, with 60 frames in between for the
        // view to settle.
        room->StopUpgrade();
        Seconds(2.0f);
    }
    // Written at the end because the sheets need every row filled. The room sheet has one row per
    // room and four columns, for levels 0 to 3.
    if (sheets) {
        WriteSheet(std::filesystem::path(sheets) / "looks_by_colour.png", lookRows);
        WriteSheet(std::filesystem::path(sheets) / "room_looks_by_level.png", roomRows);
    }
}

}  // namespace
