// A page of the decoration window that lists upgradable objects (the player's, or a room's looks) as rows
// of name, level, price and a buy button paid from the player's wallet.
#pragma once
#include <vector>
#include "platform/Ref.h"
#include "screens/PanelBase.h"

class Button;
class Chunk;
class GameObject;
class IUpgradable;
class PlayerController;
class Text;

class DecorationUpgradePage : public PanelBase {
public:
    struct Row {
        Ref<GameObject> root;
        Ref<Text> tbUpgradeName;
        Ref<Text> tbLevel;
        Ref<Text> tbPrice;
        Ref<Button> buyButton;
    };

    // Scene data.
    Ref<PlayerController> Player;
    std::vector<Row> rows;
    // A room's page: its room, and what shows while the room is still locked or once it is open.
    Chunk* chunk = nullptr;
    std::vector<Ref<GameObject>> lockedObjects;
    std::vector<Ref<GameObject>> unlockedObjects;

    void Start() override;
    using PanelBase::Show;
    // Shows the page with these objects, one per row in order.
    void Show(std::vector<IUpgradable*> upgradableObjects, int rewardSize, const std::string& roomId);
    // Switches the locked and unlocked objects to the room's state.
    void Init();
    void UpdateButtons();
    void ButtonClick(int row);

    const std::vector<IUpgradable*>& Objects() const { return _objects; }

private:
    std::vector<IUpgradable*> _objects;
    bool _locked = false;
    bool _wired = false;
};
