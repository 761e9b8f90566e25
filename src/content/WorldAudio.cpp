/*
 * Builds the world's sound objects and connects them to game events. BuildWorldAudio makes the
 * settings window, the gear button, the saved switches, the music and the effect players, and only
 * then subscribes, because several handlers copy a player reference at that moment. An event then
 * runs a small handler, which picks a SoundPlayer, and that plays through the effects source; the
 * looping rain has a source of its own. The Listen methods also store an undo function for each
 * subscription or pair of them, and OnDestroy runs these.
 */
#include "content/WorldAudio.h"
#include <functional>
#include <map>
#include <memory>
#include <string>
#include "content/GameSounds.h"
#include "content/WorldLayout.h"
#include "core/ListResources.h"
#include "events/CashRainController.h"
#include "core/Resource.h"
#include "persistence/SavableEntity.h"
#include "persistence/SavingManager.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "player/IStackable.h"
#include "player/MultiColumnJointStack.h"
#include "player/PlayerController.h"
#include "production/ExchangeModule.h"
#include "screens/AudioSettings.h"
#include "screens/CanvasController.h"
#include "screens/ImageToggle.h"
#include "screens/MusicPlayer.h"
#include "screens/PanelBase.h"
#include "screens/SettingsWindow.h"
#include "screens/SoundPlayer.h"
#include "services/TapticController.h"
#include "world/Building.h"

namespace {

// Seconds between two sounds of the same kind, which allows about 14 a second (1 / 0.07).
constexpr float kStackSoundGap = 0.07f;

// Holds the event by reference, so the event must still exist when the undo runs. That suits a
// static event; events that belong to an object are undone through a Ref that is checked first.
template <typename... Args>
std::function<void()> Subscription(Event<Args...>& e, EventHandlerId id) {
    return [&e, id] { e.Unsubscribe(id); };
}

// Each effect has its own player, with its own clip, pulse and volume, but plays through the
// source passed in, so many players can share one.
SoundPlayer* Effect(Scene& scene, Transform& parent, AudioSource* source, const char* name, AudioClipRef clip,
                    TapticMode taptic, float volume) {
    GameObject* go = scene.CreateGameObject(name, &parent);
    auto* player = go->AddComponent<SoundPlayer>();
    player->Sound = std::move(clip);
    player->Source = source;
    player->Taptic.tapticMode = taptic;
    player->VolumeScale = volume;
    return player;
}

// An empty reference, or one whose player is gone, is silently skipped.
void Play(const Ref<SoundPlayer>& player) {
    if (SoundPlayer* p = player.Get()) p->PlaySound();
}

}  // namespace

// Other names, "Exchange" among them, fall through to the bitcoin clink.
SoundPlayer* WorldSounds::ClinkFor(const std::string& kind) const {
    if (kind == "Ethereum") return coinEthereum.Get();
    if (kind == "Dogecoin") return coinDogecoin.Get();
    if (kind == "Supercoin") return coinSupercoin.Get();
    return coinBitcoin.Get();
}

// Takes the first entry that is not money and has a count above zero: with Dollar 5, Ethereum 0
// and Dogecoin 3 it is the Dogecoin clink. Without a player, or with no crypto left, it is the
// bitcoin clink.
SoundPlayer* WorldSounds::ClinkForCarried() const {
    if (PlayerController* p = player.Get())
        for (const ResourceCount& c : p->ResourceCounts())
            if (c.resource && c.count > 0 && c.resource->name != "Dollar") return ClinkFor(c.resource->name);
    return coinBitcoin.Get();
}

void WorldSounds::ListenToHapticSwitch(ImageToggle& toggle) {
    Ref<ImageToggle> alive = &toggle;
    const EventHandlerId on = toggle.OnCheck.Subscribe([] { TapticController::SetTapticEnabled(true); });
    const EventHandlerId off = toggle.OnUncheck.Subscribe([] { TapticController::SetTapticEnabled(false); });
    _unsubscribe.push_back([alive, on, off] {
        if (ImageToggle* t = alive.Get()) {
            t->OnCheck.Unsubscribe(on);
            t->OnUncheck.Unsubscribe(off);
        }
        // The haptics switch is static and outlives this world, so it is put back on even if the
        // toggle is already gone; otherwise an "off" would carry over.
        TapticController::SetTapticEnabled(true);
    });
}

void WorldSounds::ListenToButtons() {
    // Copied here, so uiClick must be set before this call; setting it later would not reach the
    // handler.
    Ref<SoundPlayer> click = uiClick;
    // The event is static and goes on firing after this world ends, so the handler has to be taken
    // off it.
    _unsubscribe.push_back(
        Subscription(Button::OnAnyPress, Button::OnAnyPress.Subscribe([click](Button&) { Play(click); })));
}

void WorldSounds::ListenToStack(MultiColumnJointStack& stack) {
    Ref<MultiColumnJointStack> alive = &stack;
    Ref<WorldSounds> self = this;
    // A payout lands dozens of bundles in a moment: one sound per kind every few frames is a
    // shower, more is a roar.
    auto last = std::make_shared<std::map<std::string, float>>();
    // The handler keeps the map through a shared pointer, so the times survive from one call to
    // the next and are freed together with the handler.
    const EventHandlerId id = stack.OnAddResource.Subscribe([self, last](IStackable* item) {
        const WorldSounds* s = self.Get();
        const Resource* kind = item ? item->GetResource() : nullptr;
        if (!s || !kind) return;
        // Unscaled time keeps the gap the same when the game is slowed down or paused.
        const float now = Time::unscaledTime();
        // A kind's first item is inserted as fresh and sounds at once. After that the stored time
        // decides: with a sound at 1.00, an item at 1.05 is dropped and one at 1.08 sounds. A
        // dropped item leaves the time alone, so a steady stream cannot silence itself.
        auto [at, fresh] = last->try_emplace(kind->name, now);
        if (!fresh && now - at->second < kStackSoundGap) return;
        at->second = now;
        if (kind->name == "Dollar") Play(s->notesFlutter);
        else if (SoundPlayer* clink = s->ClinkFor(kind->name)) clink->PlaySound();
    });
    _unsubscribe.push_back([alive, id] {
        if (MultiColumnJointStack* st = alive.Get()) st->OnAddResource.Unsubscribe(id);
    });
}

void WorldSounds::ListenToExchanger(ExchangeModule& exchanger) {
    Ref<ExchangeModule> alive = &exchanger;
    Ref<WorldSounds> self = this;
    const EventHandlerId pay = exchanger.GivePlayerMoneySound.Subscribe([self] {
        if (WorldSounds* s = self.Get()) Play(s->cashRegister);
    });
    // The clink is chosen when the event fires, since what the player carries changes during an
    // exchange.
    const EventHandlerId take = exchanger.TakeResourcesFromPlayerSound.Subscribe([self] {
        if (WorldSounds* s = self.Get())
            if (SoundPlayer* clink = s->ClinkForCarried()) clink->PlaySound();
    });
    _unsubscribe.push_back([alive, pay, take] {
        if (ExchangeModule* e = alive.Get()) {
            e->GivePlayerMoneySound.Unsubscribe(pay);
            e->TakeResourcesFromPlayerSound.Unsubscribe(take);
        }
    });
}

void WorldSounds::ListenToPanel(PanelBase& panel) {
    Ref<PanelBase> alive = &panel;
    // Copied at this moment, so whoosh must be set before the call.
    Ref<SoundPlayer> air = whoosh;
    const EventHandlerId id = panel.OnShow.Subscribe([air] { Play(air); });
    _unsubscribe.push_back([alive, id] {
        if (PanelBase* p = alive.Get()) p->OnShow.Unsubscribe(id);
    });
}

// rainSource must be set before this call, because the handlers copy it. The countdown may be
// null; then only the event's own end stops the sound.
void WorldSounds::ListenToCashRain(CashRainController& cashRain, PanelBase* countdown) {
    Ref<CashRainController> alive = &cashRain;
    Ref<AudioSource> source = rainSource;
    // Shared by the event's stop and the countdown's hiding, so whichever comes first ends the
    // loop.
    auto stop = [source] {
        if (AudioSource* s = source.Get()) s->Stop();
    };
    // This starts the source directly and not through a SoundPlayer, so the sound switch is
    // checked here. Without a settings object the rain stays silent.
    const EventHandlerId start = cashRain.OnStart.Subscribe([source] {
        const AudioSettings* settings = AudioSettings::Instance();
        AudioSource* s = source.Get();
        if (s && settings && settings->AvaibleToPlaySounds && settings->IsSoundsOn()) s->Play();
    });
    // The event's end stops it too, should the rain end without its countdown on show.
    const EventHandlerId over = cashRain.OnStop.Subscribe(stop);
    _unsubscribe.push_back([alive, start, over] {
        if (CashRainController* c = alive.Get()) {
            c->OnStart.Unsubscribe(start);
            c->OnStop.Unsubscribe(over);
        }
    });
    if (!countdown) return;
    Ref<PanelBase> panel = countdown;
    const EventHandlerId hidden = countdown->OnHide.Subscribe(stop);
    // Undone apart from the controller's handlers, because panel and controller may be destroyed
    // at different times.
    _unsubscribe.push_back([panel, hidden] {
        if (PanelBase* p = panel.Get()) p->OnHide.Unsubscribe(hidden);
    });
}

// Clearing the list afterwards keeps a second call from undoing anything twice.
void WorldSounds::OnDestroy() {
    for (auto& undo : _unsubscribe) undo();
    _unsubscribe.clear();
}

// Call this once the rest of the world is built: the rain controller, exchangers and buildings are
// looked up here, and any created later get no sound from it. The player may be null; its stack is
// then not listened to.
WorldSounds* BuildWorldAudio(Scene& scene, Transform& canvas, CanvasController& canvasController, SavingManager& saving,
                             PlayerController* player) {
    // The window first: the switches it holds are what the settings object keeps.
    SettingsWindow* window = SettingsWindow::Build(scene, &canvas);
    canvasController.settingWindow = window;

    // The gear on a dark disc, like the money bar's strip, at the top right.
    GameObject* gear = scene.CreateGameObject("SettingsButton", &canvas);
    gear->AddComponent<RectTransform>()->SetAnchorPoint({1.0f, 1.0f}, {-34, -30}, {124, 124});
    Image* disc = gear->AddComponent<Image>();
    disc->sprite = Sprite::Named("SettingsDisc", SpriteShape::Circle);
    disc->color = {0.16f, 0.18f, 0.25f, 0.72f};
    GameObject* iconGo = scene.CreateGameObject("Gear", &gear->transform());
    iconGo->AddComponent<RectTransform>()->SetAnchorPoint({0.5f, 0.5f}, {0, 0}, {84, 84});
    Image* icon = iconGo->AddComponent<Image>();
    icon->sprite = Sprite::MakeIcon("gear");
    icon->color = {0.98f, 0.97f, 0.95f, 1.0f};
    // The icon lets presses through to the disc behind it, which carries the button.
    icon->raycastTarget = false;
    auto* gearButton = gear->AddComponent<Button>();
    Ref<SettingsWindow> shown = window;
    gearButton->onClick.Subscribe([shown] {
        if (SettingsWindow* w = shown.Get()) w->Show();
    });

    GameObject* audio = scene.CreateGameObject("Audio");
    audio->AddComponent<TapticController>();
    auto* entity = audio->AddComponent<SavableEntity>();
    entity->_uniqueID = WorldLayout::kAudioSettingsEntityId;
    auto* settings = audio->AddComponent<AudioSettings>();
    settings->_uniqueID = WorldLayout::kAudioSettingsRecordId;
    // The settings object works on the window's own toggles, so switching one in the window is
    // what gets saved.
    settings->_musicStatus = window->musicToggle;
    settings->_soundsStatus = window->soundsToggle;
    settings->_hapticStatus = window->hapticToggle;
    saving.SavableEntities.push_back(entity);

    // The music rises over a second and a half, so a game that loads with music off is
    // paused before anyone hears it.
    GameObject* musicGo = scene.CreateGameObject("Music", &audio->transform());
    auto* musicSource = musicGo->AddComponent<AudioSource>();
    musicSource->outputBus = AudioEngine::kMusicBus;
    musicSource->loop = true;
    musicSource->fadeInSeconds = 1.5f;
    musicSource->SetVolume(0.45f);
    auto* music = musicGo->AddComponent<MusicPlayer>();
    music->Sound = GameSounds::MusicMedley();
    music->Source = musicSource;

    GameObject* effectsGo = scene.CreateGameObject("Effects", &audio->transform());
    // One source serves the short effects; how loud each one is comes from its player.
    auto* effects = effectsGo->AddComponent<AudioSource>();
    effects->outputBus = AudioEngine::kEffectsBus;
    Transform& fx = effectsGo->transform();
    auto* sounds = audio->AddComponent<WorldSounds>();
    sounds->player = player;
    // The clip's key is "Exchange", the name the bitcoin resource goes by, while the field is
    // named after the coin.
    sounds->coinBitcoin =
        Effect(scene, fx, effects, "CoinBitcoin", GameSounds::CoinClink("Exchange"), TapticMode::Selection, 0.5f);
    sounds->coinEthereum =
        Effect(scene, fx, effects, "CoinEthereum", GameSounds::CoinClink("Ethereum"), TapticMode::Selection, 0.5f);
    sounds->coinDogecoin =
        Effect(scene, fx, effects, "CoinDogecoin", GameSounds::CoinClink("Dogecoin"), TapticMode::Selection, 0.5f);
    sounds->coinSupercoin =
        Effect(scene, fx, effects, "CoinSupercoin", GameSounds::CoinClink("Supercoin"), TapticMode::Medium, 0.6f);
    sounds->notesFlutter =
        Effect(scene, fx, effects, "NotesFlutter", GameSounds::NotesFlutter(), TapticMode::Light, 0.35f);
    sounds->cashRegister =
        Effect(scene, fx, effects, "CashRegister", GameSounds::CashRegister(), TapticMode::Success, 0.8f);
    sounds->purchaseFanfare =
        Effect(scene, fx, effects, "PurchaseFanfare", GameSounds::PurchaseFanfare(), TapticMode::Heavy, 0.75f);
    sounds->upgradeChime =
        Effect(scene, fx, effects, "UpgradeChime", GameSounds::UpgradeChime(), TapticMode::Medium, 0.7f);
    sounds->whoosh = Effect(scene, fx, effects, "Whoosh", GameSounds::Whoosh(), TapticMode::None, 0.5f);
    sounds->uiClick = Effect(scene, fx, effects, "UiClick", GameSounds::UiClick(), TapticMode::Selection, 0.6f);
    sounds->rain = Effect(scene, fx, effects, "Rain", GameSounds::Rain(), TapticMode::None, 0.6f);
    // Effect gave the rain player the shared source; it is replaced below, since stopping that one
    // for the rain would also affect the other effects. The clip is set on the source itself
    // because the rain is started there.
    auto* rainSource = sounds->rain->gameObject().AddComponent<AudioSource>();
    rainSource->outputBus = AudioEngine::kEffectsBus;
    rainSource->clip = GameSounds::Rain();
    rainSource->loop = true;
    rainSource->fadeInSeconds = 0.4f;
    rainSource->SetVolume(0.6f);
    sounds->rain->Source = rainSource;
    sounds->rainSource = rainSource;
    // Comes after rainSource is assigned, as the handlers take their copy now.
    if (CashRainController* cashRain = scene.FindObjectOfType<CashRainController>(true))
        sounds->ListenToCashRain(*cashRain, canvasController.CahsRainProcess());

    if (ImageToggle* haptics = window->hapticToggle.Get()) sounds->ListenToHapticSwitch(*haptics);
    sounds->ListenToButtons();
    sounds->ListenToPanel(*window);
    if (player)
        if (MultiColumnJointStack* stack = player->stackModule.Get()) sounds->ListenToStack(*stack);
    for (ExchangeModule* exchanger : scene.FindObjectsOfType<ExchangeModule>(true))
        sounds->ListenToExchanger(*exchanger);
    // Paying plays the notes a few times a second; buying a building sounds the fanfare, each
    // later level the chime (a level loaded from the save sounds nothing: it comes in the quiet start).
    Ref<WorldSounds> self = sounds;
    for (Building* b : scene.FindObjectsOfType<Building>(true)) {
        b->SpendingMoneySound = sounds->notesFlutter;
        b->BuiyngSoundFrequency = 0.3f;
        Ref<Building> building = b;
        // This subscription has no undo. The handler holds only references that it checks, so it
        // does nothing once the sounds or the building are gone.
        b->OnBuy.Subscribe([self, building] {
            const WorldSounds* s = self.Get();
            const Building* bought = building.Get();
            if (!s || !bought) return;
            // The level is read when the event fires: up to 1 counts as the purchase, 2 and above
            // as an upgrade.
            Play(bought->CurrentLevel() <= 1 ? s->purchaseFanfare : s->upgradeChime);
        });
    }
    return sounds;
}
