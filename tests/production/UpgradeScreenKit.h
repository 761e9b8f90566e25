// Upgrade screens for tests: upgradable stand-ins with plain numbers, button templates like the
// content's, a player that pays and is paid.
#pragma once
#include <algorithm>
#include <functional>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>
#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "production/PlayerUpgradeButton.h"
#include "production/SlaveStorageUpgradeButton.h"
#include "production/UpgradeScreen.h"
#include "screens/IRewardReceiver.h"
#include "screens/MoneyRewardPanel.h"
#include "screens/Reward.h"
#include "upgrades/IUpgradable.h"
#include "upgrades/UpgradeStageSettings.h"
#include "world/WorldTestKit.h"

namespace upgrade_test {

// An upgradable object as the screen sees it, with its numbers set by the test.
class TestUpgradable : public Component, public IUpgradable {
public:
    // Counted from zero, so 0 means nothing bought yet; the tests expect the screen's label to
    // show one more.
    int level = 0;
    int price = 100;
    // Negative means no cap. With 3, levels 0 to 2 can still be upgraded and level 3 is the last.
    int maxLevel = -1;
    // Levels at which a free upgrade is on offer, matched against the current level: {0} offers it
    // before the first upgrade and ends once the level has moved on.
    std::vector<int> freeLevels;
    UpgradeButtonType type = UpgradeButtonType::Default;
    Resource* resource = nullptr;
    UpgradeStageSettings settings;
    std::vector<UpgradeDescription> lines;
    // Raised by FreeUpgrade alone, so a test can tell a free level from a paid one, which level by
    // itself cannot show.
    int freeUpgrades = 0;

    // Takes the full price or nothing: the cap and the balance are checked before the first unit
    // is spent, so a refused call leaves both payer and level as they were. A balance equal to the
    // price is enough.
    void Upgrade(IUpgradePayer& payer) override {
        if (!IsAbleToUpgrade() || payer.GetCount(resource) < price) return;
        // Pays one unit per call, so a price of 100 makes 100 SpendMoney calls. With a price of 0
        // the loop is skipped and the level still rises.
        for (int i = 0; i < price; ++i) payer.SpendMoney(resource, nullptr, {}, nullptr, 1, false);
        ++level;
    }
    // Checks neither the cap nor a balance, so a call at maxLevel still goes one level past it.
    // The caller has to ask FreeUpgradeIsAvaible first.
    void FreeUpgrade() override {
        ++level;
        ++freeUpgrades;
    }
    const UpgradeStageSettings& CurrentUpgradeSettings() const override { return settings; }
    int CurrentLevel() const override { return level; }
    // Turns true from level 1 on and looks at nothing else: price, cap and the player's balance
    // play no part.
    bool IsNotAbleToBuy() const override { return level > 0; }
    bool IsAbleToUpgrade() override { return maxLevel < 0 || level < maxLevel; }
    // The exact opposite of IsAbleToUpgrade; the two must change together. A maxLevel of 0 counts
    // as reached from the start.
    bool ReachedMaxLevel() const override { return maxLevel >= 0 && level >= maxLevel; }
    bool FreeUpgradeIsAvaible() const override {
        return std::find(freeLevels.begin(), freeLevels.end(), level) != freeLevels.end();
    }
    int CurrentPrice() const override { return price; }
    Resource* UpgradeResource() const override { return resource; }
    std::vector<UpgradeDescription> GetUpgradeDescription() override { return lines; }
    UpgradeButtonType ButtonType() const override { return type; }
};

// A wallet that also takes money rewards: each flight's units arrive at once.
class TestPlayer : public world_test::TestBuyer, public IRewardReceiver {
public:
    // One AddRewardResource call as it arrived, stamped with the game time so that tests can look
    // at the spacing between flights as well as the amounts.
    struct Flight {
        Resource* kind;
        int count;
        float time;
    };
    std::vector<Flight> flights;
    // Units announced through HoldReward and not delivered yet. It returns to 0 when as many units
    // have arrived as were announced, and goes below 0 if more arrive.
    int held = 0;

    // Each unit enters the wallet before its callback runs, so a callback that reads the balance
    // already sees that unit. A count of 3 gives three callbacks, with balances one apart; a count
    // of 0 records a flight and calls nothing.
    void AddRewardResource(Resource* kind, int count, glm::vec3, std::function<void()> onAddResource) override {
        flights.push_back({kind, count, Time::time()});
        held -= count;
        for (int i = 0; i < count; ++i) {
            wallet[kind] += 1;
            if (onAddResource) onAddResource();
        }
    }
    void HoldReward(Resource*, int units) override { held += units; }
};

// A button template of the given kind, laid out like the content's (the labels and badges the
// button fills, its clips and a stat-line template).
template <typename B>
Template ButtonTemplate(std::string title = "升级") {
    // The title is captured by value because the returned function outlives this call and may run
    // many times, building a fresh card under the given parent each time.
    return [title](Scene& scene, Transform* parent) -> GameObject* {
        GameObject* root = scene.CreateGameObject("Card", parent);
        auto* button = root->AddComponent<B>();
        // The click goes through the platform Button to ButtonClick. The captured pointer is to a
        // component on the same object, so both belong to one card.
        root->AddComponent<Button>()->onClick.Subscribe([button] { button->ButtonClick(); });
        auto* anim = root->AddComponent<Animation>();
        anim->AddClip("Locked", 0.3f);
        anim->AddClip("Click", 0.2f);
        button->Anim = anim;
        // Captures by reference, which is fine only because it is called while the card is being
        // built and is never stored.
        auto text = [&](const char* name) {
            return scene.CreateGameObject(name, &root->transform())->template AddComponent<Text>();
        };
        button->tbUpgradeName = text("Name");
        button->tbLevel = text("Level");
        button->tbPrice = text("Price");
        button->PriceImage = scene.CreateGameObject("PriceBadge", &root->transform());
        GameObject* max = scene.CreateGameObject("MaxBadge", &root->transform());
        // The maximum badge starts off and the price badge on, the state of an object that can
        // still be upgraded.
        max->SetActive(false);
        button->FullUpgradeImage = max;
        button->IconImage = scene.CreateGameObject("Icon", &root->transform())->AddComponent<Image>();
        button->StatsTextsContainer = scene.CreateGameObject("Stats", &root->transform());
        // A template of its own, run for each stat line with the parent it is handed. It captures
        // nothing, so it does not depend on the card it was made with.
        button->StatTextTemplate = [](Scene& s, Transform* p) {
            GameObject* line = s.CreateGameObject("Line", p);
            line->AddComponent<Text>();
            return line;
        };
        // The branch is dropped at compile time for other kinds, so B need not have these fields.
        // The match is exact: a class derived from this one would not get them.
        if constexpr (std::is_same_v<B, SlaveStorageUpgradeButton>) {
            button->PriceTitleText = text("PriceTitle");
            // The only place where title reaches a label, so for the other button kinds the
            // argument has no effect. This text is also what the button must return to once a
            // worker is hired.
            button->PriceTitleText->text = title;
            button->BackgroundImage = scene.CreateGameObject("Background", &root->transform())->AddComponent<Image>();
        }
        if constexpr (std::is_same_v<B, PlayerUpgradeButton>) {
            button->tbUpgradePercent = text("Percent");
            button->tbAdditionalPercent = text("Additional");
            button->BackgroundImage = scene.CreateGameObject("Background", &root->transform())->AddComponent<Image>();
        }
        return root;
    };
}

// Plain pointers to components that live in the scene; the rig owns none of them, so it must not
// be used after the scene is gone.
struct ScreenRig {
    UpgradeScreen* screen;
    MoneyRewardPanel* money;
    Button* moneyAccept;
    TestPlayer* player;
};

// A screen with one template kind for every type (and the free one), its free-upgrade video,
// a money offer paid in `dollars`, and a player.
template <typename B = UpgradeButton>
ScreenRig MakeScreen(Scene& scene, Resource* dollars) {
    GameObject* root = scene.CreateGameObject("UpgradeScreen");
    auto* screen = root->AddComponent<UpgradeScreen>();
    GameObject* visual = scene.CreateGameObject("Visual", &root->transform());
    screen->Visual = visual;
    screen->ButtonsContainer = scene.CreateGameObject("Buttons", &visual->transform());
    // The type is left as constructed, and this one entry serves every type that has no entry of
    // its own.
    UpgradeButtonTemplate t;
    t._deafultButtonTemplate = ButtonTemplate<B>();
    t._freeUpgradeTemplate = ButtonTemplate<B>("看视频");
    screen->ButtonsTemplates = {t};
    screen->_freeUpgradeReward = root->AddComponent<Reward>();
    GameObject* moneyGo = scene.CreateGameObject("MoneyReward", &visual->transform());
    auto* money = moneyGo->AddComponent<MoneyRewardPanel>();
    // A second Reward, apart from the one for free upgrades, so that the two videos are requested
    // independently.
    money->_reward = moneyGo->AddComponent<Reward>();
    auto* accept = scene.CreateGameObject("Accept", &moneyGo->transform())->AddComponent<Button>();
    money->ApplyButton = accept;
    money->RewardResource = dollars;
    money->AnalyticsSettings._analyticsId = "farm_money";
    screen->_moneyRewardPanel = money;
    GameObject* playerGo = scene.CreateGameObject("Player");
    auto* player = playerGo->AddComponent<TestPlayer>();
    screen->Player = player;
    // Switched off last, after everything is wired. The buttons container and the money panel sit
    // under it, so the whole screen starts hidden until Show.
    visual->SetActive(false);
    return {screen, money, accept, player};
}

// The name serves both as the object's name and as the upgrade name the button displays. The rest
// keeps its defaults: level 0, no cap and no free levels.
inline TestUpgradable* MakeObject(Scene& scene, const std::string& name, int price, UpgradeButtonType type,
                                  Resource* resource) {
    auto* o = scene.CreateGameObject(name)->AddComponent<TestUpgradable>();
    o->price = price;
    o->type = type;
    o->resource = resource;
    o->settings.UpgradeName = name;
    return o;
}

}  // namespace upgrade_test
