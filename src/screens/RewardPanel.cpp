#include "screens/RewardPanel.h"
#include "platform/Debug.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/Reward.h"
#include "services/AnalyticsEvents.h"

void RewardPanel::Show(Action onApplyReward, Action onDenyReward, const std::string& applyRewardText,
                       const std::string& denyRewardText, bool isNeedHideOnComplete, bool isPlayReward,
                       const std::string& roomId) {
    const int offer = ++_offer;
    _hideOnComplete = isNeedHideOnComplete;
    _roomId = roomId;
    // Listeners go through the panel's handle: a button may outlive it.
    Ref<RewardPanel> self(this);
    if (Button* apply = ApplyButton.Get()) {
        apply->onClick.Clear();
        apply->onClick.Subscribe([self, offer, onApplyReward, isPlayReward] {
            if (RewardPanel* p = self.Get()) p->Accept(offer, onApplyReward, isPlayReward);
        });
    }
    if (Button* deny = DenyButton.Get()) {
        deny->onClick.Clear();
        deny->onClick.Subscribe([self, offer, onDenyReward] {
            RewardPanel* p = self.Get();
            if (!p) return;
            auto step = [self, offer, onDenyReward] {
                if (onDenyReward) onDenyReward();
                RewardPanel* panel = self.Get();
                if (!panel) return;
                if (panel->_offer == offer && panel->_hideOnComplete) panel->Hide();
                AnalyticsEvents::Instance().WatchRVEvent(panel->AnalyticsSettings.AnalyticsId(), false, panel->_roomId);
            };
            if (Reward* reward = p->_reward.Get()) reward->DenyReward(step);
            else step();
        });
    }
    UpdateTexts(applyRewardText, denyRewardText);
    PanelBase::Show();
}

void RewardPanel::UpdateTexts(const std::string& applyRewardText, const std::string& denyRewardText) {
    if (Text* t = ApplyRewardText.Get()) t->text = applyRewardText;
    if (Text* t = DenyRewardText.Get()) t->text = denyRewardText;
}

void RewardPanel::Accept(int offer, Action onApplyReward, bool playReward) {
    if (!playReward) {
        ApplyStep(offer, onApplyReward, false);
        return;
    }
    // One video per offer at a time: a second press while it plays would grant twice.
    if (_adPending) return;
    Reward* reward = _reward.Get();
    if (!reward) return;
    _adPending = true;
    Ref<RewardPanel> self(this);
    reward->ApplyReward(
        [self, offer, onApplyReward] {
            if (RewardPanel* p = self.Get()) {
                p->_adPending = false;
                p->ApplyStep(offer, onApplyReward, true);
            } else if (onApplyReward) {
                // Watched to the end: the bonus is the player's even if the panel went away.
                onApplyReward();
            }
        },
        [self] {
            if (RewardPanel* p = self.Get()) p->_adPending = false;
        });
}

void RewardPanel::ApplyStep(int offer, const Action& onApplyReward, bool watched) {
    // A video started for an earlier offer still grants that offer; only the offer on show
    // decides about the panel.
    if (onApplyReward) onApplyReward();
    if (offer == _offer && _hideOnComplete) Hide();
    if (watched) AnalyticsEvents::Instance().WatchRVEvent(AnalyticsSettings.AnalyticsId(), true, _roomId);
}
