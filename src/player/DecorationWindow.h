// The decoration window: tabs for the player's upgrades, the look page and the two rooms' look pages.
#pragma once
#include <functional>
#include <memory>
#include <vector>
#include "platform/Event.h"
#include "platform/Ref.h"
#include "screens/PanelBase.h"

class AnimationPlayer;
class DecorationPlayerPage;
class EnvironmentPage;
class IUpgradable;
class PlayerData;
class UpgradeScreen;

class DecorationWindow : public PanelBase {
public:
    // Scene data.
    Ref<AnimationPlayer> openEnvironmentAnimation;
    Ref<AnimationPlayer> openEnvironment2Animation;
    Ref<AnimationPlayer> openUpgradePlayerAnimation;
    Ref<AnimationPlayer> openSelectVisualAnimation;
    Ref<EnvironmentPage> environmentPage;
    Ref<EnvironmentPage> environment2Page;
    Ref<UpgradeScreen> playerCharacteristicsPage;
    Ref<DecorationPlayerPage> decorationPlayerPage;

    // Raised through RelayPage() when a page shows or hides; Show() also raises
    // OnOpenUpgradePlayerPage itself.
    Event<> OnOpenEnvironmentPage, OnOpenEnvironment2Page, OnOpenUpgradePlayerPage, OnOpenSelectVisualPage;
    Event<> OnCloseEnvironmentPage, OnCloseEnvironment2Page, OnCloseUpgradePlayerPage, OnCloseSelectVisualPage;
    // Both pass on the look page's number unchanged.
    Event<int> OnSelectGender;
    Event<int> OnSelectColor;

    // Can be called for every load: the lists and the record are replaced, the subscriptions are
    // not repeated.
    void Init(std::shared_ptr<PlayerData> playerData, std::vector<IUpgradable*> upgradableChunkObjects,
              std::vector<IUpgradable*> upgradableChunk2Objects, std::vector<IUpgradable*> upgradablePlayerObjects);
    void Show() override;
    void Hide() override;
    void SetGender(int numberGender) { OnSelectGender.Invoke(numberGender); }
    void SetColor(int numberColor) { OnSelectColor.Invoke(numberColor); }

    void OpenEnvironmentClickHandler();
    void OpenEnvironment2ClickHandler();
    void OpenUpgradePlayerClickHandler();
    void OpenSelectVisualClichHandler();
    // Does not show the page itself: OnOpenPage has to, once the old page is hidden. A null page
    // or the one already open is ignored, and animationPlayer may be null.
    void OpenPage(AnimationPlayer* animationPlayer, PanelBase* page, const std::function<void(PanelBase*)>& OnOpenPage);

    // Null when no page is open, as after Hide().
    PanelBase* CurrentPage() const { return _currentPage.Get(); }

private:
    // Does nothing for a null page, so the window can do without some of its pages.
    void RelayPage(PanelBase* page, Event<>& onOpen, Event<>& onClose);

    Ref<PanelBase> _currentPage;
    // Borrowed pointers: the window does not delete the objects, so they must outlive their use
    // here.
    std::vector<IUpgradable*> _upgradableChunkObjects;
    std::vector<IUpgradable*> _upgradableChunk2Objects;
    std::vector<IUpgradable*> _upgradablePlayerObjects;
    bool _wired = false;
};
