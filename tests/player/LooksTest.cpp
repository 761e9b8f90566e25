// Choosing a look: the first-start selection's timing, colours, confirmation and its report, saved looks,
// and the decoration window's look page.
#include <gtest/gtest.h>
#include "PlayerFixture.h"
#include "platform/MeshRenderer.h"
#include "player/DecorationPlayerPage.h"
#include "world/ChunkData.h"
#include "world/FloorVisual.h"
#include "player/DecorationWindow.h"
#include "platform/Animation.h"
#include "production/EnvironmentPage.h"
#include "production/UpgradeScreen.h"
#include "services/AnimationPlayer.h"
#include "player/SelectButton.h"
#include "player/SelectButtonsGroup.h"
#include "player/Skin.h"
#include "player/SkinManager.h"
#include "player/SkinStage.h"
#include "services/AnalyticsService.h"
#include "services/Umbrella.h"

namespace {

// Subscribes in its constructor, before any record is loaded, so the notices raised during loading
// are counted too. Each entry in started holds the first-start flag of one start of play: true
// after a selection, false for a returning player.
struct LooksWorld : PlayerWorld {
    int startedSelect = 0;
    std::vector<bool> started;
    LooksWorld() : PlayerWorld(false, true) {
        player->OnStartedSelectSkin.Subscribe([this] { ++startedSelect; });
        player->OnStartGame.Subscribe([this](bool first) { started.push_back(first); });
    }
    SkinManager* skins() const { return player->skinManager.Get(); }
    Skin* look(int i) const { return skins()->SkinAt(i); }
    // A returning player's record with this look and colour.
    void LoadWithLook(int skinNumber, int colorNumber) {
        // A null record makes the player build a new one, which then serves as a template for the
        // saved one.
        player->SetData(nullptr);
        player->Data->skinSettings = SkinSettings(skinNumber, 0, colorNumber);
        // Loads from a copy, so the record handed in is not the object the player already holds.
        auto saved = std::make_shared<PlayerData>(*player->Data);
        // The first load raised notices of its own. Clearing here leaves only those caused by the
        // saved record.
        started.clear();
        startedSelect = 0;
        player->SetData(saved);
        Frames(2);
    }
    // The colour material the first dyed part of a look wears now.
    Material* Dye(int lookIndex) const {
        SkinStage* stage = look(lookIndex)->skinStages.front().Get();
        return stage->colorizeObjects.front().renderer->material();
    }
    // The material that a colour number should put on the same part. Tests compare it with Dye by
    // pointer, so equal-looking but different materials would not match.
    Material* DyeOption(int lookIndex, int colour) const {
        return look(lookIndex)
            ->skinStages.front()
            ->colorizeObjects.front()
            .materials[static_cast<std::size_t>(colour)]
            .get();
    }
};

// Counts the look reports among the recent analytics events and, if asked, collects their flags in
// sending order. The service is reached statically and may hold events from earlier steps, so
// callers take a reading before the action and compare the difference.
int CosmeticReports(std::vector<bool>* flags = nullptr) {
    int n = 0;
    for (const AnalyticsService::SentEvent& sent : Umbrella::Analytics().Recent()) {
        const GenericEvent& e = sent.event;
        if (e.EventName() != "cosmetic_choice") continue;
        ++n;
        if (flags) flags->push_back(e.BoolParams().at(0));
    }
    return n;
}

TEST(Looks, ANewPlayerChoosesFirstAndPlayStartsOnlyOnConfirm) {
    LooksWorld w;
    // No look has been saved, so loading opens the selection and play has to wait for the
    // confirmation.
    w.Load();
    EXPECT_EQ(w.startedSelect, 1);
    EXPECT_TRUE(w.started.empty());
    // Every look stands on its own display spot; nobody is on the presentation spot yet.
    for (int i = 0; i < w.skins()->SkinsCount(); ++i) {
        EXPECT_TRUE(w.look(i)->gameObject().activeSelf());
        EXPECT_EQ(w.look(i)->transform().position(),
                  w.skins()->skinsPositions[static_cast<std::size_t>(i)]->position());
    }
    int firstSelect = 0;
    w.player->OnFirstSelectSkin.Subscribe([&] { ++firstSelect; });
    // The first tap asks for the confirm button. The second tap changes the choice but must not
    // ask again, hence the count stays at 1.
    w.look(1)->ClickHandler();
    EXPECT_EQ(firstSelect, 1);
    w.look(2)->ClickHandler();
    EXPECT_EQ(firstSelect, 1) << "the confirm button is asked for once";

    // Read before confirming, so the later check shows that the confirmation adds exactly one
    // report, whatever was sent before.
    const int reports = CosmeticReports();
    // Look 2 sets off about half a second after its tap and needs up to a second to arrive, so 1.5
    // s brings it to the presentation spot.
    w.Seconds(1.5f);
    // This is the confirmation: it stores the look number, hides the other looks, moves the
    // character to the chosen look's spot, sends the report and starts play with the flag true.
    w.player->StopStartedSelectSkin();
    ASSERT_EQ(w.started, std::vector<bool>{true});
    EXPECT_EQ(w.player->Data->skinSettings.skinNumber, 2);
    // Only the chosen look is worn, and the character stands where it was presented.
    for (int i = 0; i < w.skins()->SkinsCount(); ++i) EXPECT_EQ(w.look(i)->gameObject().activeSelf(), i == 2);
    EXPECT_EQ(w.player->transform().position(), w.look(2)->selectPosition->position());
    std::vector<bool> flags;
    ASSERT_EQ(CosmeticReports(&flags), reports + 1);
    // The report's flag tells whether the chosen look is female, read from the look itself and not
    // from its number.
    EXPECT_EQ(flags.back(), w.look(2)->isFemale);
}

// The spot is shared, so a second look has to wait for the first to clear it. The first tap finds
// it free and has no delay. The frame counts below bracket a delay of half a second: at 30 frames
// a second, 14 frames are 0.47 s and 16 are 0.53 s.
TEST(Looks, FirstTapWalksAtOnceAndASecondTapWalksTheFirstBackAndTheSecondAfterTheDelay) {
    LooksWorld w;
    w.Load();
    Skin* first = w.look(1);
    Skin* second = w.look(3);
    first->ClickHandler();
    EXPECT_TRUE(first->IsSelected);
    EXPECT_TRUE(first->IsMove());
    w.Seconds(1.0f);
    EXPECT_FALSE(first->IsMove());
    EXPECT_EQ(first->transform().position(), first->selectPosition->position());

    // The two looks change state at different times: the first loses its selection at once, while
    // the second gains its own after the delay. In between, neither is selected.
    second->ClickHandler();
    EXPECT_FALSE(first->IsSelected) << "the first look walks back in the same frame";
    EXPECT_TRUE(first->IsMove());
    EXPECT_FALSE(second->IsSelected);
    w.Frames(14);  // 0.47 s
    EXPECT_FALSE(second->IsSelected);
    EXPECT_FALSE(second->IsMove());
    w.Frames(2);  // 0.53 s
    EXPECT_TRUE(second->IsSelected);
    EXPECT_TRUE(second->IsMove());
    w.Seconds(1.0f);
    EXPECT_EQ(first->transform().position(), first->StartPosition());
    EXPECT_EQ(second->transform().position(), second->selectPosition->position());

    // Tapping the look already on the spot moves nothing.
    second->ClickHandler();
    // Waits well past the delay, so a walk that was wrongly scheduled by the repeated tap would
    // have shown itself.
    w.Seconds(1.0f);
    EXPECT_TRUE(second->IsSelected);
    EXPECT_FALSE(second->IsMove());
    EXPECT_EQ(second->transform().position(), second->selectPosition->position());
}

TEST(Looks, ArrowsCycleTheColourThroughEveryLook) {
    LooksWorld w;
    w.Load();
    // The steps below are written for three colours, so a different number must stop the test
    // here.
    ASSERT_EQ(w.skins()->colorsCount, 3);
    struct Step {
        bool next;
        int from, to;
    };
    // Covers both wraps and both plain steps: going back from 0 gives 2, going on from 2 gives 0.
    for (const Step& s : {Step{false, 0, 2}, Step{true, 2, 0}, Step{true, 0, 1}, Step{false, 1, 0}}) {
        // Sets the starting colour directly, so each step stands on its own and does not depend on
        // the result of the one before.
        w.skins()->SetColor(s.from);
        if (s.next) w.player->NextColor();
        else w.player->PrevColor();
        EXPECT_EQ(w.skins()->ColorNumber(), s.to) << (s.next ? "next" : "previous") << " from " << s.from;
        // The looks that are not chosen are dyed as well, so whichever one the player picks next
        // already has the current colour.
        for (int i = 0; i < w.skins()->SkinsCount(); ++i) EXPECT_EQ(w.Dye(i), w.DyeOption(i, s.to));
    }
}

TEST(Looks, AReturningPlayerWearsTheSavedLookAndPlaysAtOnce) {
    LooksWorld w;
    // A valid saved look skips the selection: play starts at once with the flag false, and no
    // selection notice is raised.
    w.LoadWithLook(2, 1);
    EXPECT_EQ(w.started, std::vector<bool>{false});
    EXPECT_EQ(w.startedSelect, 0);
    for (int i = 0; i < w.skins()->SkinsCount(); ++i) EXPECT_EQ(w.look(i)->gameObject().activeSelf(), i == 2);
    // The character's visual module is replaced by the one of the worn look, so whatever drives
    // the animation must go through the player's current module and not keep an old pointer.
    EXPECT_EQ(w.player->visualModule, w.look(2)->GetVisualModule());
    EXPECT_EQ(w.Dye(2), w.DyeOption(2, 1));
}

// Look and colour are checked separately. The world has four looks, 0 to 3, so 4 is the first
// number out of range. A bad look is stored as -1 and opens the selection, but keeps a valid
// colour, as 99 with colour 1 shows. A bad colour falls back to 0 without asking the player to
// choose again.
TEST(Looks, ASavedLookOrColourTheWorldDoesNotHaveIsChosenAgain) {
    struct Case {
        int skin, colour;
        bool selects;
        int colourAfter;
    };
    for (const Case& c : {Case{4, 0, true, 0}, Case{99, 1, true, 1}, Case{-5, 0, true, 0}, Case{1, 3, false, 0},
                          Case{1, -1, false, 0}}) {
        // A fresh world for each case, so neither a worn look nor a notice count carries over from
        // the case before.
        LooksWorld w;
        w.LoadWithLook(c.skin, c.colour);
        EXPECT_EQ(w.startedSelect, c.selects ? 1 : 0) << "look " << c.skin;
        EXPECT_EQ(w.started.empty(), c.selects) << "look " << c.skin;
        EXPECT_EQ(w.player->Data->skinSettings.skinNumber, c.selects ? -1 : c.skin);
        EXPECT_EQ(w.player->Data->skinSettings.colorNumber, c.colourAfter) << "colour " << c.colour;
    }
}

// The clothing stage is the last entry of the stage levels (in ascending order) not above the
// record's level, and none at all means the first stage.
TEST(Looks, TheClothingStageFollowsTheRecordsLevel) {
    LooksWorld w;
    struct Case {
        std::vector<int> levels;
        int recordLevel, stage;
    };
    // Levels {0, 1} with record level 7 give stage 1, since both entries are reached and the last
    // one counts. {1} with level 0 reaches none and falls back to stage 0. {1, 0} with level 3
    // gives 1 because the result is a position in the list and not the level stored there.
    for (const Case& c :
         {Case{{0, 1}, 0, 0}, Case{{0, 1}, 1, 1}, Case{{0, 1}, 7, 1}, Case{{1, 0}, 3, 1}, Case{{1}, 0, 0}}) {
        w.skins()->levelsToUpgradeVisual = c.levels;
        // A null record resets the data. The level is then written straight into it, which changes
        // nothing on screen until SetSkinStage is called.
        w.player->SetData(nullptr);
        w.player->Data->level = c.recordLevel;
        w.skins()->SetSkinStage();
        // Checks all stages of all looks, so a case passes only if the wanted stage is on and the
        // others are off, even on looks that are not worn.
        for (int look = 0; look < w.skins()->SkinsCount(); ++look)
            for (std::size_t k = 0; k < w.look(look)->skinStages.size(); ++k)
                EXPECT_EQ(w.look(look)->skinStages[k]->gameObject().activeSelf(), static_cast<int>(k) == c.stage)
                    << "level " << c.recordLevel << " look " << look << " stage " << k;
    }
}

TEST(Looks, MoreLooksThanDisplaySpotsAreLeftOut) {
    LooksWorld w;
    // Taken away before loading, because the looks are matched to their display spots then. Four
    // looks with three spots leave looks 0 to 2.
    w.skins()->skinsPositions.pop_back();
    w.Load();
    EXPECT_EQ(w.skins()->SkinsCount(), 3);
    // Look 3 is a valid number with all four spots, but with three it is out of range and leads
    // back to the selection.
    w.LoadWithLook(3, 0);
    EXPECT_EQ(w.startedSelect, 1) << "the left-out look counts as none chosen";
}

// The decoration window with its four pages and a tab clip each, built here.
struct DecorationRig {
    Scene& scene;
    DecorationWindow* window;
    DecorationPlayerPage* page;
    UpgradeScreen* playerPage;
    EnvironmentPage* roomPage;
    EnvironmentPage* room2Page;
    Animation* tabs;
    SelectButtonsGroup* genders;
    std::vector<SelectButton*> genderButtons;
    // Builds the window from the outside in: pages under the window, the gender group under the
    // look page, then the references between them. The window has to be initialised by each test
    // afterwards, since the objects passed to Init differ.
    explicit DecorationRig(Scene& s) : scene(s) {
        window = scene.CreateGameObject("Window")->AddComponent<DecorationWindow>();
        page = scene.CreateGameObject("LookPage", &window->transform())->AddComponent<DecorationPlayerPage>();
        playerPage = scene.CreateGameObject("UpgradePage", &window->transform())->AddComponent<UpgradeScreen>();
        roomPage = scene.CreateGameObject("RoomPage1", &window->transform())->AddComponent<EnvironmentPage>();
        room2Page = scene.CreateGameObject("RoomPage2", &window->transform())->AddComponent<EnvironmentPage>();
        GameObject* g = scene.CreateGameObject("Genders", &page->transform());
        genders = g->AddComponent<SelectButtonsGroup>();
        for (int i = 0; i < 2; ++i) {
            auto* b = scene.CreateGameObject("Gender", &g->transform())->AddComponent<SelectButton>();
            genderButtons.push_back(b);
            // The position in the group is what a click reports as the look number, so the order
            // of adding matters: 0 first, then 1.
            genders->selectButtons.emplace_back(b);
        }
        page->genderButtonsGroup = genders;
        window->decorationPlayerPage = page;
        window->playerCharacteristicsPage = playerPage;
        window->environmentPage = roomPage;
        window->environment2Page = room2Page;
        GameObject* bar = scene.CreateGameObject("Tabs", &window->transform());
        tabs = bar->AddComponent<Animation>();
        // Pairs each clip with the window field that plays it, using member pointers so that one
        // loop can fill all four. Every player shares the one Animation on the tab bar, so asking
        // it for a clip by name tells which tab was played last.
        for (auto [clip, field] : {std::pair{"Upgrades", &DecorationWindow::openUpgradePlayerAnimation},
                                   std::pair{"Looks", &DecorationWindow::openSelectVisualAnimation},
                                   std::pair{"Room1", &DecorationWindow::openEnvironmentAnimation},
                                   std::pair{"Room2", &DecorationWindow::openEnvironment2Animation}}) {
            // Clips last 0.3 s, so the waits of 0.5 s in the tests outlast them.
            tabs->AddClip(clip, 0.3f);
            auto* player = bar->AddComponent<AnimationPlayer>();
            player->animation = tabs;
            player->name = clip;
            window->*field = player;
        }
    }
};

TEST(Looks, ReopeningTheLookPageReplaysNothing) {
    PlayerWorld w;
    DecorationRig rig(w.scene);
    int opened = 0, closed = 0;
    rig.window->OnOpenSelectVisualPage.Subscribe([&] { ++opened; });
    rig.window->OnCloseSelectVisualPage.Subscribe([&] { ++closed; });
    // The three empty lists are the objects of the pages, which this test does not look at.
    rig.window->Init(w.player->Data, {}, {}, {});
    w.Frames(1);
    rig.window->OpenSelectVisualClichHandler();
    EXPECT_TRUE(rig.tabs->IsPlaying("Looks"));
    w.Seconds(0.5f);
    // The first clip has to be over before the second click. Otherwise a clip still running could
    // not be told from a replay.
    ASSERT_FALSE(rig.tabs->isPlaying());
    rig.window->OpenSelectVisualClichHandler();
    EXPECT_FALSE(rig.tabs->isPlaying()) << "the open tab's clip is not played again";
    w.Frames(1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(rig.window->CurrentPage(), rig.page);
    // Hiding the window closes the open page too: its close notice is raised and no page stays
    // current, so the next opening starts afresh.
    rig.window->Hide();
    w.Frames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rig.window->CurrentPage(), nullptr);
}

// Opening the window shows the player's page without a clip; each tab then plays its own clip,
// hides the page before and shows its page with its own objects.
TEST(Looks, EachTabPlaysItsClipAndShowsItsPageWithItsObjects) {
    PlayerWorld w;
    DecorationRig rig(w.scene);
    auto* floor = w.room->gameObject().AddComponent<FloorVisual>();
    // A null record gives the floor its starting data before the window reads it as something to
    // upgrade.
    floor->SetData(nullptr);
    auto* floor2 = w.scene.CreateGameObject("Room2")->AddComponent<FloorVisual>();
    floor2->SetData(nullptr);
    std::vector<std::string> events;
    rig.window->OnOpenUpgradePlayerPage.Subscribe([&] { events.push_back("open player"); });
    rig.window->OnCloseUpgradePlayerPage.Subscribe([&] { events.push_back("close player"); });
    rig.window->OnOpenEnvironmentPage.Subscribe([&] { events.push_back("open room 1"); });
    rig.window->OnCloseEnvironmentPage.Subscribe([&] { events.push_back("close room 1"); });
    rig.window->OnOpenEnvironment2Page.Subscribe([&] { events.push_back("open room 2"); });
    // The order of the lists is first room, second room, then the player. One floor for each room
    // is enough to show that the lists are not mixed up.
    rig.window->Init(w.player->Data, {floor}, {floor2}, w.player->Upgradables());
    // Showing the window picks the player's page by itself and plays no tab clip, unlike a click
    // on that page's tab.
    rig.window->Show();
    EXPECT_FALSE(rig.tabs->isPlaying());
    EXPECT_EQ(rig.window->CurrentPage(), rig.playerPage);
    EXPECT_EQ(rig.playerPage->Objects(), w.player->Upgradables());
    // Other notices may come before this one while the window is set up, so just the last is
    // checked. The list is then emptied, and the full order can be compared at the end.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "open player");
    events.clear();

    rig.window->OpenEnvironmentClickHandler();
    EXPECT_TRUE(rig.tabs->IsPlaying("Room1"));
    EXPECT_EQ(rig.window->CurrentPage(), rig.roomPage);
    EXPECT_TRUE(rig.roomPage->IsShown());
    EXPECT_EQ(rig.roomPage->Objects(), std::vector<IUpgradable*>{floor});
    // Lets the first tab's clip finish before the next tab is clicked.
    w.Seconds(0.5f);
    rig.window->OpenEnvironment2ClickHandler();
    EXPECT_TRUE(rig.tabs->IsPlaying("Room2"));
    EXPECT_EQ(rig.room2Page->Objects(), std::vector<IUpgradable*>{floor2});
    EXPECT_FALSE(rig.roomPage->IsShown());
    // Gives the notices a frame to come through before the order is compared.
    w.Frames(1);
    // For each switch the old page's close notice comes before the new page's open notice, so
    // listeners to both can put things away before they set up the next page.
    EXPECT_EQ(events, (std::vector<std::string>{"close player", "open room 1", "close room 1", "open room 2"}));
}

TEST(Looks, GenderButtonsReportTheirLookAndANoLookRecordMarksNone) {
    PlayerWorld w;
    DecorationRig rig(w.scene);
    // With -1 there is no look to mark. It must not be taken for a button index, so both buttons
    // stay unmarked.
    w.player->Data->skinSettings.skinNumber = -1;
    rig.window->Init(w.player->Data, {}, {}, {});
    w.Frames(1);
    for (SelectButton* b : rig.genderButtons) EXPECT_FALSE(b->IsSelected());

    std::vector<int> chosen;
    rig.window->OnSelectGender.Subscribe([&](int n) { chosen.push_back(n); });
    std::vector<bool> before;
    // Earlier reports are counted first. The two clicks must then add exactly two, one each.
    CosmeticReports(&before);
    // Clicked in the order 1, 0 so that the second click has a mark to take away: the group keeps
    // a single button selected.
    rig.genderButtons[1]->ClickHandler();
    rig.genderButtons[0]->ClickHandler();
    EXPECT_EQ(chosen, (std::vector<int>{1, 0}));
    EXPECT_TRUE(rig.genderButtons[0]->IsSelected());
    EXPECT_FALSE(rig.genderButtons[1]->IsSelected());
    std::vector<bool> flags;
    CosmeticReports(&flags);
    ASSERT_EQ(flags.size(), before.size() + 2);
    // The last two flags belong to the clicks in order, so the one before last is button 1 and the
    // last is button 0.
    EXPECT_TRUE(flags[flags.size() - 2]) << "button 1 is the female look";
    EXPECT_FALSE(flags.back());
}

}  // namespace

namespace {

// A room page shows its cards only while its room is open; the first room, with no door, always is.
TEST(Looks, ARoomPageShowsItsLooksOnlyOnceTheRoomIsOpen) {
    PlayerWorld w;
    auto* page = w.scene.CreateGameObject("RoomPage")->AddComponent<EnvironmentPage>();
    GameObject* cards = w.scene.CreateGameObject("Buttons", &page->transform());
    GameObject* locked = w.scene.CreateGameObject("Locked", &page->transform());
    page->lockedObjects.emplace_back(locked);
    page->unlockedObjects.emplace_back(cards);
    // The page asks this room whether its cards may be offered. Cards and locked objects are
    // switched as opposites.
    page->chunk = w.room;

    struct Case {
        bool hasDoor, doorBought, cardsShown;
    };
    for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
        // Emptied for each case, since the same room is used again and a door left over would
        // change the first answer.
        w.room->doors.clear();
        w.room->SetData(std::make_shared<ChunkData>(c.doorBought));
        // A null entry is enough, because what matters is whether the room has any door listed.
        // Whether it was bought comes from the room's record.
        if (c.hasDoor) w.room->doors.push_back(nullptr);
        // The page decides when it is initialised, so it has to be called again after each change
        // to the room.
        page->Init();
        EXPECT_EQ(cards->activeSelf(), c.cardsShown) << c.hasDoor << c.doorBought;
        EXPECT_EQ(locked->activeSelf(), !c.cardsShown) << c.hasDoor << c.doorBought;
    }
    // With no room set there is nothing to ask, and the page counts as closed, unlike a room
    // without doors, which counts as open.
    page->chunk = Ref<Chunk>();
    page->Init();
    EXPECT_FALSE(cards->activeSelf()) << "a page without its room offers nothing";
}

}  // namespace
