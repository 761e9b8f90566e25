// Told to a player coming back: how long the game was closed and what the farms made meanwhile
// (already in their storages; the panel gives nothing). A tap anywhere closes it.
#pragma once
#include <string>
#include <vector>
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "screens/PanelBase.h"

class Button;
class GameObject;
class Text;

class WelcomeBackPanel : public PanelBase {
public:
    struct Produced {
        std::string kind;  // the name shown ("BTC")
        int count = 0;
    };

    Ref<Text> AwayText;
    // One line per kind is made from this template under ProducedContainer.
    Template ProducedLineTemplate;
    Ref<GameObject> ProducedContainer;
    Ref<Button> CloseButton;

    // Shows the panel when anything was produced; false (nothing shown) otherwise.
    bool Show(double secondsAway, const std::vector<Produced>& produced);
    using PanelBase::Show;
    // "2 小时 5 分钟" style: days, hours and minutes, the largest two that are not 0; under a minute "1 分钟".
    static std::string AwayTime(double seconds);

    void Awake() override;
    void Start() override;
    const std::vector<std::string>& Lines() const { return _lines; }

private:
    std::vector<std::string> _lines;
};
