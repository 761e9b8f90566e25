// The upgrade screen: which buttons it makes and when they can be tapped, their labels and stat
// lines, the free upgrade by video and the money offer.
#include <gtest/gtest.h>
#include "UpgradeScreenKit.h"
#include "platform/Log.h"
#include "production/ProductionTestKit.h"
#include "services/Umbrella.h"

using namespace upgrade_test;

namespace {

// Each test gets its own world and currency, while the ad and analytics services are reached
// through Umbrella and not through the fixture.
class UpgradeScreens : public ::testing::Test {
protected:
    world_test::World world;
    world_test::ResourceTable resources;
    // Initialised from resources, so it has to stay declared after it.
    Resource* dollars = resources.Kind(0);

    // Answers in button order, asking each button at the moment of the call, so it can be compared
    // before and after a purchase. An empty Ref counts as not tappable instead of crashing the
    // test.
    std::vector<bool> Tappable(const UpgradeScreen& screen) const {
        std::vector<bool> out;
        for (const Ref<UpgradeButton>& b : screen.upgradeButtons) out.push_back(b && b->CanClick());
        return out;
    }
    // The marker keeps a label that is missing apart from one that is there but empty.
    static std::string TextOf(const Ref<Text>& t) { return t ? t->text : std::string("<none>"); }
};

TEST_F(UpgradeScreens, ButtonsFollowTheObjectsAndCanBeTappedByWhatThePlayerHas) {
    ScreenRig rig = MakeScreen(world.scene, dollars);
    // 120 covers the prices 100 and 80 but not 150, which gives true, false, true below. Each
    // button is judged against the whole balance, not against what would be left after buying the
    // others.
    rig.player->wallet[dollars] = 120;
    TestUpgradable* first = MakeObject(world.scene, "Power 1", 100, UpgradeButtonType::Speed, dollars);
    TestUpgradable* second = MakeObject(world.scene, "Power 2", 150, UpgradeButtonType::Speed, dollars);
    TestUpgradable* storage = MakeObject(world.scene, "Capacity", 80, UpgradeButtonType::Capacity, dollars);
    // Has to exist before Show, since it is the respawn during Show that writes the expected line.
    Log::Capture capture;
    rig.screen->Show({first, second, storage}, 0, "room_1");
    EXPECT_TRUE(rig.screen->IsShown());
    EXPECT_TRUE(capture.Contains("Respawning buttons"));
    ASSERT_EQ(rig.screen->upgradeButtons.size(), 3u);
    EXPECT_EQ(Tappable(*rig.screen), (std::vector<bool>{true, false, true}));
    std::vector<std::string> names, levels, prices;
    for (const Ref<UpgradeButton>& b : rig.screen->upgradeButtons) {
        names.push_back(TextOf(b->tbUpgradeName));
        levels.push_back(TextOf(b->tbLevel));
        prices.push_back(TextOf(b->tbPrice));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Power 1", "Power 2", "Capacity"}));
    // The objects are at level 0 and the label counts from one.
    EXPECT_EQ(levels, (std::vector<std::string>(3, "等级 1")));
    EXPECT_EQ(prices, (std::vector<std::string>{"100", "150", "80"}));

    // Pays 100 of the 120. The 20 left is also below the storage's 80, so a button that was not
    // the one tapped has to change its answer too.
    rig.screen->upgradeButtons[0]->ButtonClick();
    EXPECT_EQ(first->level, 1);
    EXPECT_EQ(rig.player->GetCount(dollars), 20);
    EXPECT_EQ(Tappable(*rig.screen), (std::vector<bool>{false, false, false})) << "every button asked again with 20";
    EXPECT_EQ(TextOf(rig.screen->upgradeButtons[0]->tbLevel), "等级 2");

    // A tap on a button that cannot be bought does nothing.
    rig.screen->upgradeButtons[2]->ButtonClick();
    EXPECT_EQ(storage->level, 0);
    EXPECT_EQ(rig.player->GetCount(dollars), 20);
}

TEST_F(UpgradeScreens, TheMaximumLevelBadgeReplacesThePriceAndTheLinesStay) {
    ScreenRig rig = MakeScreen(world.scene, dollars);
    // Twenty times the price, so a refusal can come only from the level cap.
    rig.player->wallet[dollars] = 1000;
    TestUpgradable* done = MakeObject(world.scene, "Done", 50, UpgradeButtonType::Default, dollars);
    done->maxLevel = 3;
    // Equal to maxLevel, the first level at which ReachedMaxLevel turns true.
    done->level = 3;
    done->lines = {{"动力:", "130%", "(+10%)"}};
    rig.screen->Show({done}, 0, "");
    const UpgradeButton* b = rig.screen->upgradeButtons.at(0).Get();
    EXPECT_FALSE(b->PriceImage->activeSelf());
    EXPECT_TRUE(b->FullUpgradeImage->activeSelf());
    EXPECT_FALSE(b->CanClick()) << "nothing more to buy, however much the player has";
    ASSERT_EQ(b->DescriptionTexts().size(), 1u);
    // The three parts of a description are joined with single spaces.
    EXPECT_EQ(b->DescriptionTexts()[0]->text, "动力: 130% (+10%)");
}

TEST_F(UpgradeScreens, AWorkerNotHiredYetReadsHireOverItsPrice) {
    struct Case {
        UpgradeButtonType type;
        int level;
        const char* title;
    };
    // The hire title needs both conditions: type Slave and level 0. The second row changes only
    // the level and the third only the type, and each falls back to the template's title.
    const Case cases[] = {{UpgradeButtonType::Slave, 0, "雇佣"},
                          {UpgradeButtonType::Slave, 1, "升级"},
                          {UpgradeButtonType::Capacity, 0, "升级"}};
    for (const Case& c : cases) {
        ScreenRig rig = MakeScreen<SlaveStorageUpgradeButton>(world.scene, dollars);
        TestUpgradable* o = MakeObject(world.scene, "Worker", 40, c.type, dollars);
        // Set before Show, because the title is chosen while the button is being set up. The
        // player has no money here, so the title does not depend on being able to pay.
        o->level = c.level;
        rig.screen->Show({o}, 0, "");
        auto* b = dynamic_cast<SlaveStorageUpgradeButton*>(rig.screen->upgradeButtons.at(0).Get());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->PriceTitleText->text, c.title) << static_cast<int>(c.type) << " at " << c.level;
    }
    // Hired from the screen: the same button goes back to the template's title.
    ScreenRig rig = MakeScreen<SlaveStorageUpgradeButton>(world.scene, dollars);
    // Exactly the price, which is enough to buy.
    rig.player->wallet[dollars] = 40;
    TestUpgradable* worker = MakeObject(world.scene, "Worker", 40, UpgradeButtonType::Slave, dollars);
    rig.screen->Show({worker}, 0, "");
    // This pointer is read again after the click, so a purchase has to refresh the button in
    // place; respawning the buttons would leave it dangling.
    auto* b = dynamic_cast<SlaveStorageUpgradeButton*>(rig.screen->upgradeButtons.at(0).Get());
    EXPECT_EQ(b->PriceTitleText->text, "雇佣");
    b->ButtonClick();
    EXPECT_EQ(worker->level, 1);
    EXPECT_EQ(b->PriceTitleText->text, "升级");
}

TEST_F(UpgradeScreens, StatLinesOfEachButtonKind) {
    // Shared by the first two blocks, so the same description is seen with and without colour
    // markup.
    const UpgradeDescription capacity{"存储量:", "10", "(+5)"};
    {
        ScreenRig rig = MakeScreen<SlaveStorageUpgradeButton>(world.scene, dollars);
        TestUpgradable* o = MakeObject(world.scene, "Storage", 10, UpgradeButtonType::Capacity, dollars);
        o->lines = {capacity, {"速度:", "121%", "(+10%)"}};
        o->settings.UpgradeColor = {0.2f, 0.4f, 0.6f, 1.0f};
        rig.screen->Show({o}, 0, "");
        auto* b = dynamic_cast<SlaveStorageUpgradeButton*>(rig.screen->upgradeButtons.at(0).Get());
        // Changed after Show has already built the lines, so Setup must run again for the colour
        // to reach their text. Full red becomes FF0000 in the markup, and only the step part is
        // wrapped.
        b->StatStepColor = {1, 0, 0, 1};
        b->Setup();
        ASSERT_EQ(b->DescriptionTexts().size(), 2u);
        EXPECT_EQ(b->DescriptionTexts()[0]->text, "存储量: 10 <color=#FF0000>(+5)</color>");
        EXPECT_EQ(b->DescriptionTexts()[1]->text, "速度: 121% <color=#FF0000>(+10%)</color>");
        EXPECT_EQ(b->BackgroundImage->color, o->settings.UpgradeColor);
        // Half of 255 is 127.5 and has to round up to 128, hex 80; cutting it off would give 7F.
        // Alpha is left out of the result.
        EXPECT_EQ(SlaveStorageUpgradeButton::HexRGB({0.0f, 0.5f, 1.0f, 1.0f}), "0080FF");
        // Set up again: the lines are replaced, not added to.
        b->Setup();
        EXPECT_EQ(b->DescriptionTexts().size(), 2u);
        // The text list is right straight after Setup, but the container's children are counted a
        // frame later, when the replaced line objects have left the hierarchy.
        world.Frames(1);
        EXPECT_EQ(b->StatsTextsContainer->transform().childCount(), 2);
    }
    {
        ScreenRig rig = MakeScreen(world.scene, dollars);
        TestUpgradable* o = MakeObject(world.scene, "Storage", 10, UpgradeButtonType::Capacity, dollars);
        o->lines = {capacity};
        rig.screen->Show({o}, 0, "");
        EXPECT_EQ(rig.screen->upgradeButtons.at(0)->DescriptionTexts().at(0)->text, "存储量: 10 (+5)");
    }
    {
        ScreenRig rig = MakeScreen<PlayerUpgradeButton>(world.scene, dollars);
        TestUpgradable* o = MakeObject(world.scene, "Speed", 10, UpgradeButtonType::Default, dollars);
        // Two descriptions are given, yet this button kind makes no stat lines: the value and step
        // of the first go to its two fixed labels and the second appears in neither.
        o->lines = {{"速度:", "110%", "(+5%)"}, {"x", "y", "z"}};
        rig.screen->Show({o}, 0, "");
        auto* b = dynamic_cast<PlayerUpgradeButton*>(rig.screen->upgradeButtons.at(0).Get());
        EXPECT_TRUE(b->DescriptionTexts().empty());
        EXPECT_EQ(b->tbUpgradePercent->text, "110%");
        EXPECT_EQ(b->tbAdditionalPercent->text, "(+5%)");
    }
}

TEST_F(UpgradeScreens, TemplatesByTypeThenDefaultAndAnObjectWithoutOneGetsNoButton) {
    // MakeScreen supplies entry 0, the fallback, and the Rate entry pushed below becomes entry 1.
    ScreenRig rig = MakeScreen(world.scene, dollars);
    UpgradeButtonTemplate rate;
    rate._type = UpgradeButtonType::Rate;
    rate._deafultButtonTemplate = ButtonTemplate<SlaveStorageUpgradeButton>();
    rate._freeUpgradeTemplate = ButtonTemplate<SlaveStorageUpgradeButton>();
    rig.screen->ButtonsTemplates.push_back(rate);
    // Addresses are compared because two templates cannot be told apart by value. They are taken
    // afresh each time, since changing the vector can move its elements.
    EXPECT_EQ(rig.screen->GetButtonTemplate(UpgradeButtonType::Rate, false),
              &rig.screen->ButtonsTemplates[1]._deafultButtonTemplate);
    EXPECT_EQ(rig.screen->GetButtonTemplate(UpgradeButtonType::Rate, true),
              &rig.screen->ButtonsTemplates[1]._freeUpgradeTemplate);
    // Slave has no entry of its own, so the lookup falls back to the first one.
    EXPECT_EQ(rig.screen->GetButtonTemplate(UpgradeButtonType::Slave, false),
              &rig.screen->ButtonsTemplates[0]._deafultButtonTemplate);

    rig.screen->ButtonsTemplates.erase(rig.screen->ButtonsTemplates.begin());  // no Default any more
    EXPECT_EQ(rig.screen->GetButtonTemplate(UpgradeButtonType::Speed, false), nullptr);
    TestUpgradable* speed = MakeObject(world.scene, "Speed", 10, UpgradeButtonType::Speed, dollars);
    TestUpgradable* rates = MakeObject(world.scene, "Rates", 10, UpgradeButtonType::Rate, dollars);
    // The object without a template comes first on purpose, to show that it is skipped and does
    // not stop the ones after it.
    rig.screen->Show({speed, rates}, 0, "");
    ASSERT_EQ(rig.screen->upgradeButtons.size(), 1u);
    EXPECT_EQ(rig.screen->upgradeButtons[0]->UpgradableObject(), rates);
    // The number counts buttons made, not objects passed: Rates is second in the list but gets 0.
    EXPECT_EQ(rig.screen->upgradeButtons[0]->gameObject().name, "Button0");
}

TEST_F(UpgradeScreens, AFreeUpgradeIsOfferedByVideoAndGivenOnlyWhenWatched) {
    ScreenRig rig = MakeScreen(world.scene, dollars);
    TestUpgradable* o = MakeObject(world.scene, "Gift", 500, UpgradeButtonType::Default, dollars);
    // The object is at level 0, so the offer is open now and closes with the first upgrade.
    o->freeLevels = {0};
    rig.screen->Show({o}, 0, "");
    UpgradeButton* b = rig.screen->upgradeButtons.at(0).Get();
    EXPECT_TRUE(b->CanClick()) << "free: tappable without money";
    EXPECT_EQ(b->tbPrice->text, "") << "no price shown";

    // Applies to the next video only: the first tap is answered with a skip, and the second, with
    // nothing queued, counts as watched.
    Umbrella::Ads().QueueNextRewardAnswer(VideoResult::Skipped);
    b->ButtonClick();
    EXPECT_EQ(o->level, 0) << "a skipped video gives nothing";
    // Created after the skipped attempt, so the line it finds must come from the second tap.
    Log::Capture capture;
    b->ButtonClick();
    EXPECT_TRUE(capture.Contains("Trying free upgrade"));
    EXPECT_EQ(o->level, 1);
    // Shows that the level came through FreeUpgrade and not through a payment.
    EXPECT_EQ(o->freeUpgrades, 1);
    EXPECT_EQ(AdRequestsSince(0, AdKind::Rewarded).back(),
              std::string("reward ") + AdTypeName(rig.screen->_freeUpgradeReward->Type));
}

TEST_F(UpgradeScreens, AFreeUpgradeVideoEndingAfterTheScreenChangedUpgradesWhatItWasFor) {
    AdNetworkSettings s = Umbrella::Ads().Settings();
    // Gives the video a length, so the screen can change between the tap and the reward. The waits
    // of 2.2 seconds run just past its end.
    s.rewardedSeconds = 2;
    Umbrella::Ads().SetSettings(s);
    ScreenRig rig = MakeScreen(world.scene, dollars);
    TestUpgradable* gift = MakeObject(world.scene, "Gift", 500, UpgradeButtonType::Default, dollars);
    TestUpgradable* other = MakeObject(world.scene, "Other", 500, UpgradeButtonType::Default, dollars);
    gift->freeLevels = {0};
    // Also open to a free upgrade, so a reward handed to whatever the screen shows at the end
    // would land here and be noticed.
    other->freeLevels = {0};
    rig.screen->Show({gift}, 0, "");
    rig.screen->upgradeButtons.at(0)->ButtonClick();
    rig.screen->Show({other}, 0, "");  // another building's screen while the video plays
    world.Seconds(2.2f);
    EXPECT_EQ(gift->level, 1) << "the object the video was for";
    EXPECT_EQ(other->level, 0);

    // The object gone before the end: nothing is given, nothing breaks.
    gift->freeLevels = {1};
    // The first video raised gift to level 1, which is why its free level was moved to 1 before it
    // is shown again.
    rig.screen->Show({gift}, 0, "");
    rig.screen->upgradeButtons.at(0)->ButtonClick();
    // Destroyed while its video is still running; gift must not be used from here on, so the
    // checks look only at other and at the ad service.
    world.scene.Destroy(&gift->gameObject());
    world.Seconds(2.2f);
    EXPECT_EQ(other->freeUpgrades, 0);
    EXPECT_FALSE(Umbrella::Ads().Playing());
}

TEST_F(UpgradeScreens, TheMoneyOfferShowsOnlyForARewardAboveZeroAndPaysIntoTheButtons) {
    ScreenRig rig = MakeScreen(world.scene, dollars);
    rig.player->wallet[dollars] = 0;
    TestUpgradable* o = MakeObject(world.scene, "Power", 100, UpgradeButtonType::Speed, dollars);
    // A reward of 0 makes no offer at all: the panel stays hidden and the count of offers does not
    // move.
    rig.screen->Show({o}, 0, "room_1");
    EXPECT_FALSE(rig.money->IsShown());
    EXPECT_EQ(rig.money->OfferCount(), 0);
    rig.screen->Show({o}, 120, "room_1");
    ASSERT_TRUE(rig.money->IsShown());
    // The balance is still 0 against a price of 100; showing the offer pays nothing until it is
    // accepted.
    EXPECT_FALSE(rig.screen->upgradeButtons.at(0)->CanClick());
    rig.moneyAccept->Press();
    world.Seconds(1.5f);  // fifty flights a physics step apart
    // However the 120 units are split over the flights, the sum must come out exact. It also
    // passes the price of 100, which makes the new button tappable.
    EXPECT_EQ(rig.player->GetCount(dollars), 120);
    EXPECT_FALSE(rig.money->IsShown()) << "an accepted offer hides";
    ASSERT_EQ(rig.screen->upgradeButtons.size(), 1u);
    EXPECT_TRUE(rig.screen->upgradeButtons[0]->CanClick()) << "the buttons were made again with the new amount";
    // The most recent event must be the one about the offer. Its first text is the panel's own id
    // and its second the place name given to Show.
    const auto& last = Umbrella::Analytics().Recent().back().event;
    EXPECT_EQ(last.EventName(), "rv_offered");
    EXPECT_EQ(last.StringParams().at(0), "farm_money");
    EXPECT_EQ(last.StringParams().at(1), "room_1");
    EXPECT_TRUE(last.BoolParams().at(0));

    // UpdateReward changes the offer while the screen stays open: 0 leaves it hidden and 90 brings
    // it back after the earlier one was accepted.
    rig.screen->UpdateReward(0, {o}, "");
    EXPECT_FALSE(rig.money->IsShown());
    rig.screen->UpdateReward(90, {o}, "");
    EXPECT_TRUE(rig.money->IsShown());
    rig.screen->Hide();
    EXPECT_FALSE(rig.screen->IsShown());
    EXPECT_FALSE(rig.money->IsShown()) << "the offer goes with its screen";
}

}  // namespace
