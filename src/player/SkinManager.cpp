/*
 * Carries the choice of a look from the saved record to confirmation. Init repairs the saved
 * numbers and wires the taps, StartSelectSkins lays the looks out, a tap goes through
 * StartedSelectSkin, and EndSelect writes the choice back and moves the character to it. In
 * between, the choice lives in _skinNumber and _colorNumber, so trying looks and colours leaves
 * the record alone. Init has to come first, because it supplies the record and the tap handlers.
 */
#include "player/SkinManager.h"
#include <algorithm>
#include <fmt/format.h>
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "player/PlayerData.h"
#include "player/Skin.h"

void SkinManager::Init(std::shared_ptr<PlayerData> playerData) {
    _playerData = std::move(playerData);
    if (!_playerData) return;
    // Every look needs a display spot; the extra ones could never be shown, so they are not offered.
    if (skins.size() > skinsPositions.size()) {
        Log::Notice(LogLevel::Error, fmt::format("{0} looks but only {1} display spots; the extra looks are left out",
                                                 skins.size(), skinsPositions.size()));
        // Hides the surplus looks before the resize drops them, since later loops no longer reach
        // them. With 5 looks and 3 spots, looks 3 and 4 are hidden and the list is cut to 3.
        for (std::size_t i = skinsPositions.size(); i < skins.size(); ++i)
            if (Skin* s = skins[i].Get()) s->SetActive(false);
        skins.resize(skinsPositions.size());
    }
    SkinSettings& saved = _playerData->skinSettings;
    // Checked after the cut, so a saved look that was just dropped also falls back to -1.
    if (saved.skinNumber < -1 || saved.skinNumber >= SkinsCount()) {
        // Wearing a look that does not exist would leave the player invisible: choose again.
        Log::Notice(LogLevel::Warning,
                    fmt::format("Saved look {0} does not exist; the look is chosen again", saved.skinNumber));
        saved.skinNumber = -1;
    }
    if (saved.colorNumber < 0 || saved.colorNumber >= colorsCount) {
        Log::Notice(LogLevel::Warning,
                    fmt::format("Saved colour {0} does not exist; using colour 0", saved.colorNumber));
        saved.colorNumber = 0;
    }
    _skinNumber = saved.skinNumber;
    _colorNumber = saved.colorNumber;
    // Init may run again; a second subscription would make one tap run the handler twice.
    if (!_clicksWired) {
        _clicksWired = true;
        for (std::size_t i = 0; i < skins.size(); ++i) {
            Skin* s = skins[i].Get();
            if (!s) continue;
            const int index = static_cast<int>(i);
            // The handler looks the manager up through a Ref at tap time, so a tap after the
            // manager is gone does nothing.
            Ref<SkinManager> self(this);
            s->OnClick.Subscribe([self, index](bool isFemale) {
                SkinManager* m = self.Get();
                if (!m) return;
                // Set before the selection runs, so listeners of OnFirstSelectSkin already see the
                // tapped look's flag.
                m->currentSelectedCharacterisFemale = isFemale;
                m->StartedSelectSkin(index);
            });
        }
    }
    SetSkinStage();
    SetColor(_colorNumber);
}

Skin* SkinManager::SkinAt(int index) const {
    if (index < 0 || index >= SkinsCount()) return nullptr;
    return skins[static_cast<std::size_t>(index)].Get();
}

// Passes on the highest threshold the player's level has reached, as the threshold itself and not
// its index. With thresholds 5, 10 and 20, level 12 gives stage 10 and level 3 gives stage 0.
void SkinManager::SetSkinStage() {
    std::vector<int> levels = levelsToUpgradeVisual;
    // The loop below keeps the last match, so it needs ascending order; sorting a copy leaves the
    // scene's list as it was.
    std::sort(levels.begin(), levels.end());
    const int level = _playerData ? _playerData->level : 0;
    int chosen = 0;
    for (int l : levels)
        if (l <= level) chosen = l;
    EnableSkinStage(chosen);
}

void SkinManager::EnableSkinStage(int stageNumber) {
    for (const Ref<Skin>& s : skins)
        if (Skin* skin = s.Get()) skin->ActivateSkinStage(stageNumber);
}

// Returns the animation driver of the one look left visible, or null with all looks hidden when
// _skinNumber is -1.
VisualModule* SkinManager::EnableSavedSkin() {
    VisualModule* chosen = nullptr;
    for (int i = 0; i < SkinsCount(); ++i) {
        Skin* s = SkinAt(i);
        if (!s) continue;
        s->SetActive(i == _skinNumber);
        if (i == _skinNumber) chosen = s->GetVisualModule();
    }
    return chosen;
}

void SkinManager::StartSelectSkins() {
    if (GameObject* cam = virtualCamera.Get()) cam->SetActive(true);
    _isFirstSelect = true;
    const int current = _skinNumber >= 0 ? _skinNumber : 0;
    std::size_t spot = 1;
    for (int i = 0; i < SkinsCount(); ++i) {
        Skin* s = SkinAt(i);
        if (!s) continue;
        s->SetActive(true);
        s->SetParent(nullptr);
        // The current look gets spot 0 and the others fill the rest in list order. With 4 looks
        // and look 2 current, looks 0, 1 and 3 take spots 1, 2 and 3.
        const std::size_t at = i == current ? 0 : spot++;
        if (at < skinsPositions.size()) s->SetPosition(skinsPositions[at]);
    }
    // Runs after the placing, because Init records the present position as the one to walk back
    // to.
    for (const Ref<Skin>& s : skins)
        if (Skin* skin = s.Get()) skin->Init();
}

void SkinManager::StartSelectMesh() {
    if (GameObject* cam = virtualCamera.Get()) cam->SetActive(true);
    _isFirstSelect = true;
    for (const Ref<Skin>& s : skins)
        if (Skin* skin = s.Get()) skin->SetPosition(&transform());
}

void SkinManager::SelectSkin(int number) {
    if (number < 0 || number >= SkinsCount()) return;
    _skinNumber = number;
    for (int i = 0; i < SkinsCount(); ++i)
        if (Skin* s = SkinAt(i)) s->SetActive(i == number);
}

void SkinManager::StartedSelectSkin(int index) {
    if (index < 0 || index >= SkinsCount()) return;
    // Read before _skinNumber is overwritten: the very first choice walks at once, later ones wait
    // so the previous look can start back.
    const float delay = _skinNumber == -1 ? 0.0f : moveOnSelectPositionDelay;
    _skinNumber = index;
    if (_isFirstSelect) OnFirstSelect();
    for (int i = 0; i < SkinsCount(); ++i) {
        Skin* s = SkinAt(i);
        if (!s) continue;
        if (i == index) s->MoveOnSelectPosition(delay);
        else s->MoveOnStartPosition();
    }
}

void SkinManager::OnFirstSelect() {
    _isFirstSelect = false;
    OnFirstSelectSkin.Invoke();
}

// With no look chosen it returns null and leaves the record, the camera and the looks untouched.
VisualModule* SkinManager::EndSelect() {
    Skin* chosen = SkinAt(_skinNumber);
    if (!chosen) return nullptr;
    if (_playerData) {
        _playerData->skinSettings.skinNumber = _skinNumber;
        _playerData->skinSettings.colorNumber = _colorNumber;
    }
    // Walks are stopped before the chosen look's position is read, so that position is final.
    for (const Ref<Skin>& s : skins)
        if (Skin* skin = s.Get()) skin->StopMove();
    // The character moves before the looks are hung under the manager, which is its child; in the
    // other order the move would drag the looks along.
    if (Transform* character = transform().parent()) {
        character->SetPosition(chosen->transform().position());
        character->SetEulerAngles(chosen->transform().eulerAngles());
    }
    for (const Ref<Skin>& s : skins)
        if (Skin* skin = s.Get()) skin->SetParent(&transform());
    for (int i = 0; i < SkinsCount(); ++i)
        if (Skin* s = SkinAt(i)) s->SetActive(i == _skinNumber);
    if (GameObject* cam = virtualCamera.Get()) cam->SetActive(false);
    return chosen->GetVisualModule();
}

void SkinManager::SetColor(int colorNumber) {
    for (const Ref<Skin>& s : skins)
        if (Skin* skin = s.Get()) skin->SetColor(colorNumber);
    _colorNumber = colorNumber;
}

// Wraps past the last colour: with 3 colours, 2 is followed by 0. The check avoids a modulo by
// zero.
void SkinManager::NextColor() { SetColor(colorsCount > 0 ? (_colorNumber + 1) % colorsCount : 0); }

void SkinManager::PrevColor() {
    int n = _colorNumber - 1;
    // Stepping back from colour 0 gives -1, which becomes 2 with 3 colours.
    if (n < 0) n += colorsCount;
    SetColor(n);
}
