// The character's selectable looks: shows them on their display spots, walks the tapped one forward,
// colours them, and on confirmation dresses the character in the chosen one.
#pragma once
#include <memory>
#include <vector>
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

class GameObject;
class PlayerData;
class Skin;
class Transform;
class VisualModule;

class SkinManager : public Component {
public:
    // Scene data.
    Ref<GameObject> virtualCamera;
    float moveOnSelectPositionDelay = 0.5f;
    std::vector<Ref<Skin>> skins;
    // Spot 0 is for the current look.
    std::vector<Transform*> skinsPositions;
    std::vector<int> levelsToUpgradeVisual;
    int colorsCount = 3;

    bool currentSelectedCharacterisFemale = false;
    Event<> OnFirstSelectSkin;

    // Takes the record's look; a look number the world does not have counts as none chosen.
    void Init(std::shared_ptr<PlayerData> playerData);
    VisualModule* EnableSavedSkin();
    void StartSelectSkins();
    void StartSelectMesh();
    void SelectSkin(int number);
    void StartedSelectSkin(int index);
    VisualModule* EndSelect();
    void SetColor(int colorNumber);
    void NextColor();
    void PrevColor();
    void SetSkinStage();
    void EnableSkinStage(int stageNumber);
    void OnFirstSelect();

    int SkinNumber() const { return _skinNumber; }
    int ColorNumber() const { return _colorNumber; }
    Skin* SkinAt(int index) const;
    int SkinsCount() const { return static_cast<int>(skins.size()); }

private:
    int _skinNumber = -1;
    int _colorNumber = 0;
    std::shared_ptr<PlayerData> _playerData;
    bool _isFirstSelect = true;
    bool _clicksWired = false;
};
