// One entry of an upgrade screen: the object's upgrade name, level, price and stat lines; a tap
// buys the next level (or asks for the free one) when the player can.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "upgrades/UpgradeDescription.h"

class Animation;
class GameObject;
class Image;
class IUpgradable;
class IUpgradePayer;
class Resource;
class Text;

class UpgradeButton : public Component {
public:
    // Scene data.
    Ref<Text> tbUpgradeName;
    Ref<Text> tbLevel;
    Ref<Text> tbPrice;
    Ref<Image> IconImage;
    Ref<GameObject> PriceImage;
    Ref<GameObject> FullUpgradeImage;
    Ref<Animation> Anim;
    std::string LockedAnimClip = "Locked";
    std::string ClickAnimClip = "Click";
    // Builds one stat line (an object with a Text) under the container.
    Template StatTextTemplate;
    Ref<GameObject> StatsTextsContainer;

    // Set by the screen.
    std::function<void()> OnButtonClick;
    // The object and the player's amount of its upgrade resource; the button never outlives
    // its screen's show, but the object may go away first and then reads as absent.
    void SetUpgradableObject(IUpgradable* object);
    IUpgradable* UpgradableObject() const;
    void SetPlayer(IUpgradePayer* payer);
    // The player's amount of the object's upgrade resource; 0 when the wallet has no entry for it.
    int PlayerResourceCount() const;

    bool CanClick() const { return _canClick; }
    int Price() const { return _price; }
    const std::vector<Ref<Text>>& DescriptionTexts() const { return _descriptionTexts; }

    // Bound to the button's tap.
    void ButtonClick();
    virtual void Setup();
    virtual void SpawnStatsTexts(const std::vector<UpgradeDescription>& statsDescriprions);
    void SetAvaibleAnim();

protected:
    // Destroys the lines on show and makes one per text.
    void SpawnLines(const std::vector<std::string>& lines);

    int _price = 0;
    bool _canClick = false;
    std::vector<Ref<Text>> _descriptionTexts;

private:
    Routine AnimRoutine(bool available, std::string lockedClip);

    IUpgradable* _object = nullptr;
    Ref<Component> _objectHandle;
    bool _objectIsComponent = false;
    IUpgradePayer* _payer = nullptr;
    Ref<Component> _payerHandle;
    bool _payerIsComponent = false;
};
