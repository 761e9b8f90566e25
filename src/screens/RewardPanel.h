// A panel that offers a bonus: accepting plays a rewarded video first (when asked to) and grants
// the bonus once it was watched to the end; declining grants nothing. Both choices are reported.
#pragma once
#include <functional>
#include <string>
#include "platform/Ref.h"
#include "screens/AnalyticsRewardData.h"
#include "screens/PanelBase.h"

class Button;
class Reward;
class Text;

class RewardPanel : public PanelBase {
public:
    using Action = std::function<void()>;

    // Scene data.
    Ref<Button> ApplyButton;
    Ref<Button> DenyButton;
    Ref<Reward> _reward;
    Ref<Text> ApplyRewardText;
    Ref<Text> DenyRewardText;
    AnalyticsRewardData AnalyticsSettings;

    // Replaces the buttons' listeners with this offer's, sets the texts and shows the panel.
    void Show(Action onApplyReward, Action onDenyReward, const std::string& applyRewardText,
              const std::string& denyRewardText, bool isNeedHideOnComplete, bool isPlayReward,
              const std::string& roomId);
    using PanelBase::Show;
    // Each label only if the panel has it.
    void UpdateTexts(const std::string& applyRewardText, const std::string& denyRewardText);

    // A video asked for by this panel is playing; a second accept meanwhile is ignored.
    bool IsAdPending() const { return _adPending; }
    // Offers shown so far (each Show is a new one).
    int OfferCount() const { return _offer; }
    // Set by Show: whether this offer hides the panel once chosen.
    bool HidesOnComplete() const { return _hideOnComplete; }
    const std::string& RoomId() const { return _roomId; }

private:
    void Accept(int offer, Action onApplyReward, bool playReward);
    void ApplyStep(int offer, const Action& onApplyReward, bool watched);

    int _offer = 0;
    bool _adPending = false;
    bool _hideOnComplete = false;
    std::string _roomId;
};
