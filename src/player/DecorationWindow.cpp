/*
 * Switches between four pages, with _currentPage naming the open one, and forwards their events to
 * the window's own. Init() stores the object lists and connects the relays, Show() opens the
 * player's upgrades, and each click handler goes through OpenPage(), which hides the old page
 * before the new one is shown. A list is passed to its page at each opening, so lists from a later
 * Init() take effect the next time a tab opens.
 */
#include "player/DecorationWindow.h"
#include "player/DecorationPlayerPage.h"
#include "production/EnvironmentPage.h"
#include "production/UpgradeScreen.h"
#include "services/AnimationPlayer.h"

void DecorationWindow::Init(std::shared_ptr<PlayerData> playerData, std::vector<IUpgradable*> upgradableChunkObjects,
                            std::vector<IUpgradable*> upgradableChunk2Objects,
                            std::vector<IUpgradable*> upgradablePlayerObjects) {
    _upgradableChunkObjects = std::move(upgradableChunkObjects);
    _upgradableChunk2Objects = std::move(upgradableChunk2Objects);
    _upgradablePlayerObjects = std::move(upgradablePlayerObjects);
    DecorationPlayerPage* looks = decorationPlayerPage.Get();
    if (looks) looks->Init(std::move(playerData));
    // Every load hands the record over again; the relays are made once.
    if (_wired) return;
    // Set on the first call, so the page refs have to be filled by then: a page added later gets
    // no relay.
    _wired = true;
    Ref<DecorationWindow> self(this);
    if (looks) {
        RelayPage(looks, OnOpenSelectVisualPage, OnCloseSelectVisualPage);
        looks->OnSelectGender.Subscribe([self](int n) {
            if (DecorationWindow* w = self.Get()) w->SetGender(n);
        });
        looks->OnSelectColor.Subscribe([self](int n) {
            if (DecorationWindow* w = self.Get()) w->SetColor(n);
        });
    }
    RelayPage(environmentPage.Get(), OnOpenEnvironmentPage, OnCloseEnvironmentPage);
    RelayPage(environment2Page.Get(), OnOpenEnvironment2Page, OnCloseEnvironment2Page);
    RelayPage(playerCharacteristicsPage.Get(), OnOpenUpgradePlayerPage, OnCloseUpgradePlayerPage);
}

void DecorationWindow::RelayPage(PanelBase* page, Event<>& onOpen, Event<>& onClose) {
    if (!page) return;
    // The handlers hold the window's events by reference, so those events must live as long as the
    // page can raise its own.
    page->OnShow.Subscribe([&onOpen] { onOpen.Invoke(); });
    page->OnHide.Subscribe([&onClose] { onClose.Invoke(); });
}

void DecorationWindow::Show() {
    PanelBase::Show();
    OnOpenUpgradePlayerPage.Invoke();
    if (UpgradeScreen* page = playerCharacteristicsPage.Get()) {
        _currentPage = Ref<PanelBase>(page);
        page->Show(_upgradablePlayerObjects, 0, "");
    }
    if (EnvironmentPage* page = environmentPage.Get()) page->Init();
    if (EnvironmentPage* page = environment2Page.Get()) page->Init();
}

void DecorationWindow::Hide() {
    PanelBase::Hide();
    if (PanelBase* page = _currentPage.Get()) page->Hide();
    // Cleared so that OpenPage() does not take the hidden page for the open one and return early.
    _currentPage = Ref<PanelBase>();
}

void DecorationWindow::OpenPage(AnimationPlayer* animationPlayer, PanelBase* page,
                                const std::function<void(PanelBase*)>& OnOpenPage) {
    // A click on the tab already open does nothing, not even play its animation.
    if (!page || page == _currentPage.Get()) return;
    if (animationPlayer) animationPlayer->Play();
    if (PanelBase* current = _currentPage.Get()) current->Hide();
    // Set before the callback, so code run by the new page's Show() already finds it in
    // CurrentPage().
    _currentPage = Ref<PanelBase>(page);
    if (OnOpenPage) OnOpenPage(page);
}

void DecorationWindow::OpenEnvironmentClickHandler() {
    // The page needs its object list, which Show() on a PanelBase pointer cannot pass, so the
    // callback goes through the page's own type.
    OpenPage(openEnvironmentAnimation.Get(), environmentPage.Get(), [this](PanelBase*) {
        if (EnvironmentPage* p = environmentPage.Get()) p->Show(_upgradableChunkObjects, 0, "");
    });
}

void DecorationWindow::OpenEnvironment2ClickHandler() {
    OpenPage(openEnvironment2Animation.Get(), environment2Page.Get(), [this](PanelBase*) {
        if (EnvironmentPage* p = environment2Page.Get()) p->Show(_upgradableChunk2Objects, 0, "");
    });
}

void DecorationWindow::OpenUpgradePlayerClickHandler() {
    OpenPage(openUpgradePlayerAnimation.Get(), playerCharacteristicsPage.Get(), [this](PanelBase*) {
        if (UpgradeScreen* p = playerCharacteristicsPage.Get()) p->Show(_upgradablePlayerObjects, 0, "");
    });
}

void DecorationWindow::OpenSelectVisualClichHandler() {
    // This page takes no list, so the plain Show() is enough.
    OpenPage(openSelectVisualAnimation.Get(), decorationPlayerPage.Get(), [](PanelBase* page) { page->Show(); });
}
