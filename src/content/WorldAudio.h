// The default world's sound: the settings window and its HUD button, the saved switches, the
// music, the effects and their haptic pulses, wired to what the player does.
#pragma once
#include <vector>
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

class AudioSource;
class Button;
class CanvasController;
class CashRainController;
class ExchangeModule;
class ImageToggle;
class MultiColumnJointStack;
class PanelBase;
class PlayerController;
class SavingManager;
class Scene;
class SoundPlayer;
class Transform;

// Holds the effect players and the subscriptions that play them, for as long as the world lives.
class WorldSounds : public Component {
public:
    Ref<SoundPlayer> coinBitcoin, coinEthereum, coinDogecoin, coinSupercoin;
    Ref<SoundPlayer> notesFlutter, cashRegister, purchaseFanfare, upgradeChime, whoosh, uiClick, rain;
    Ref<PlayerController> player;
    // The rain's own source: it loops, and stopping it stops nothing else.
    Ref<AudioSource> rainSource;

    // The haptics switch also switches the haptics device, so no pulse of any kind is felt while it is off.
    void ListenToHapticSwitch(ImageToggle& toggle);
    void ListenToButtons();
    void ListenToStack(MultiColumnJointStack& stack);
    void ListenToExchanger(ExchangeModule& exchanger);
    void ListenToPanel(PanelBase& panel);
    // The rain sounds, looped, from the rain's start until its countdown goes away.
    void ListenToCashRain(CashRainController& cashRain, PanelBase* countdown);

    void OnDestroy() override;

    // The clink of the first kind of crypto the player still carries (the one being exchanged).
    SoundPlayer* ClinkForCarried() const;
    SoundPlayer* ClinkFor(const std::string& kind) const;

private:
    std::vector<std::function<void()>> _unsubscribe;
};

// Builds it all under the scene and the canvas; the switches' entity joins the save list last.
WorldSounds* BuildWorldAudio(Scene& scene, Transform& canvas, CanvasController& canvasController, SavingManager& saving,
                             PlayerController* player);
