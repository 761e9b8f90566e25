// The decoration window's look page: one button per look and one per colour, marked from the record.
#pragma once
#include <memory>
#include <vector>
#include "platform/Event.h"
#include "platform/Ref.h"
#include "screens/PanelBase.h"

class PlayerData;
class SelectButtonsGroup;

class DecorationPlayerPage : public PanelBase {
public:
    Ref<SelectButtonsGroup> genderButtonsGroup;
    Ref<SelectButtonsGroup> colorButtonsGroup;
    // Which looks are female, by look number, for the cosmetic report.
    std::vector<bool> femaleLooks;
    Event<int> OnSelectGender;
    Event<int> OnSelectColor;

    void Init(std::shared_ptr<PlayerData> playerData);
    void Show() override;
    void UpdateStartData();
    void SetGender(int numberGender);
    void SetColor(int numberColor);

private:
    std::shared_ptr<PlayerData> _playerData;
    bool _wired = false;
};
