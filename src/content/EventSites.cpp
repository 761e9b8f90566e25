/*
 * Builds the objects of two timed events, the cash rain and the auto-exchange, and wires
 * controllers, panels, buttons and timers together by pointer. Each panel is a host object that
 * carries the components, with a child called Visual that carries the look. Only the Visual is
 * switched off at the end of building, so the host and its components stay active and can show it
 * later. The canvas controller receives the finished panels, while each event's own controller
 * goes back to the caller. The world's resources and rooms must be in place first, because the
 * falling notes are set up from them.
 */
#include "content/EventSites.h"
#include <string>
#include "content/EventPanelParts.h"
#include "content/Prop.h"
#include "content/ResourceItemTemplates.h"
#include "content/WorldParts.h"
#include "content/WorldResources.h"
#include "core/CurrencyType.h"
#include "core/ListResources.h"
#include "core/Resource.h"
#include "events/CahsRainProcess.h"
#include "events/CashRainController.h"
#include "events/CashRainMoney.h"
#include "events/EndCashRainSreen.h"
#include "events/StartCahshRainScreen.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/BonusResource.h"
#include "player/CanvasMoneyVisual.h"
#include "production/AutoConvertEventController.h"
#include "screens/CanvasController.h"
#include "screens/ProcessTimer.h"
#include "screens/Reward.h"

namespace {

constexpr int kGroups = 4;
// Nine notes in each of four groups makes up to 36 note objects, all created while the world is
// built and none during the rain.
constexpr int kNotesPerGroup = 9;

using namespace EventPanelParts;

// A flying note of the payout, on the canvas.
Template FlyingNote() {
    // Returns a recipe, not an object: a note is made each time the template is called with a
    // scene and a parent. The lambda captures nothing, so it can be kept long after this function
    // has returned.
    return [](Scene& s, Transform* parent) -> GameObject* {
        GameObject* go = s.CreateGameObject("FlyingNote", parent);
        go->AddComponent<RectTransform>()->SetAnchorPoint({0.5f, 0.5f}, {0, 0}, {96, 56});
        Image* img = go->AddComponent<Image>();
        img->color = ResourceItemTemplates::KindColor("Dollar");
        img->sprite = Sprite::Named("note", SpriteShape::RoundedRectangle, 8);
        img->raycastTarget = false;
        go->AddComponent<CanvasMoneyVisual>();
        return go;
    };
}

// Puts the reward and the panel on the same host and links them, so the advertisement type and the
// analytics id of one offer are set in one place. Panel can be any component that has the _reward
// and AnalyticsSettings fields. Buttons and Visual are left for the caller to fill in.
template <class Panel>
Panel* RewardPanelOn(Scene& scene, GameObject* host, AdType type, const std::string& analyticsId) {
    auto* reward = host->AddComponent<Reward>();
    reward->Type = type;
    auto* panel = host->AddComponent<Panel>();
    panel->_reward = reward;
    panel->AnalyticsSettings = AnalyticsRewardData{analyticsId};
    (void)scene;
    return panel;
}

}  // namespace

// Builds in the order the player meets the parts: the notes, the offer, the countdown, the result.
// canvasController must not be null, as the three panels are stored in it at the end.
CashRainController* EventSites::BuildCashRain(WorldParts& w, Transform* canvas, CanvasController* canvasController,
                                              glm::vec3 center) {
    Scene& scene = w.scene;
    GameObject* go = scene.CreateGameObject("CashRainController");
    auto* rain = go->AddComponent<CashRainController>();

    // The money: groups of notes around the player's start, shown only while it rains.
    Resource* dollar = w.resources->table()->GetResource(CurrencyType::Dollar);
    for (int g = 0; g < kGroups; ++g) {
        GameObject* groupGo = scene.CreateGameObject("CashRainMoney" + std::to_string(g), &go->transform());
        auto* group = groupGo->AddComponent<CashRainMoney>();
        for (int i = 0; i < kNotesPerGroup; ++i) {
            // Rings of notes at growing distance, each group a quarter turn on.
            const float angle = glm::radians(static_cast<float>(g * 90 + i * 40 + (i % 3) * 11));
            // Radius cycles with i through three rings, and odd groups stand 0.8 further out, so
            // even groups use 2.2, 3.8 and 5.4 and odd ones 3.0, 4.6 and 6.2. For g = 1, i = 4 the
            // angle is 90 + 160 + 11 = 261 degrees and the radius 2.2 + 1.6 + 0.8 = 4.6.
            const float radius = 2.2f + static_cast<float>(i % 3) * 1.6f + static_cast<float>(g % 2) * 0.8f;
            const glm::vec3 at = center + glm::vec3(std::cos(angle) * radius, 0.2f, std::sin(angle) * radius);
            BonusResource* note = ResourceItemTemplates::BonusDollar(scene, &groupGo->transform());
            // A note that could not be made is skipped, so a group may hold fewer than nine and
            // its list never holds a null.
            if (!note) continue;
            // With no rooms built the note gets a null room; otherwise it belongs to the first
            // one, where the player starts.
            note->Init(dollar, w.rooms.empty() ? nullptr : w.rooms.front());
            note->transform().SetPosition(at);
            // Turns each note differently so that they do not lie in parallel: i = 4 gives 148
            // degrees, and i = 5 gives 185, which wraps to 5.
            note->transform().SetEulerAngles({0, static_cast<float>(i * 37 % 180), 0});
            group->resources.push_back(note);
        }
        // The whole group is hidden through its parent, so showing the money takes one switch for
        // each group and not one for each note.
        groupGo->SetActive(false);
        rain->cashRainMoney.push_back(group);
    }

    // The offer.
    GameObject* offerGo = Widget(scene, "StartCashRainScreen", canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    // Stretching comes after Widget's fixed placement, so the screen follows the size of the
    // canvas and not the 1080 by 1920 given above.
    offerGo->GetComponent<RectTransform>()->StretchToParent();
    auto* offer = RewardPanelOn<StartCahshRainScreen>(scene, offerGo, AdType::cash_rain, "cash_rain");
    GameObject* offerVisual = Widget(scene, "Visual", &offerGo->transform(), {0.5f, 0.5f}, {0, 80}, {880, 760});
    Panel(offerVisual, {0.1f, 0.32f, 0.2f, 0.95f});
    GameObject* title = Widget(scene, "Title", &offerVisual->transform(), {0.5f, 1}, {0, -110}, {800, 140});
    Label(scene, &title->transform(), "CASH RAIN!", 92, {1, 0.9f, 0.3f, 1});
    GameObject* line = Widget(scene, "Text", &offerVisual->transform(), {0.5f, 0.5f}, {0, 60}, {800, 200});
    Label(scene, &line->transform(), "Surf and grab the falling money", 46);
    Button* take = MakeButton(scene, "Apply", &offerVisual->transform(), {0, -160}, {520, 150}, {0.35f, 0.8f, 0.3f, 1});
    Label(scene, &take->transform(), "START", 62);
    // Two marks sit in opposite corners of the same button, the advertisement at the right and
    // FREE at the left. They are handed over as separate fields so that one can be shown without
    // the other.
    offer->rewardButtonVisual = AdMark(scene, &take->transform());
    GameObject* plain = Widget(scene, "Free", &take->transform(), {0, 1}, {18, -18}, {110, 56});
    Label(scene, &plain->transform(), "FREE", 32, {1, 1, 0.6f, 1});
    offer->simpleButtonVisual = plain;
    Button* no = MakeButton(scene, "Deny", &offerVisual->transform(), {0, -310}, {360, 100}, {0.45f, 0.45f, 0.5f, 1});
    Label(scene, &no->transform(), "No, thanks", 40);
    offer->ApplyButton = take;
    offer->DenyButton = no;
    offer->Visual = offerVisual;
    offerVisual->SetActive(false);

    // The countdown while it rains.
    GameObject* processGo = Widget(scene, "CashRainProcess", canvas, {0.5f, 1}, {0, -250}, {560, 120});
    auto* process = processGo->AddComponent<CahsRainProcess>();
    GameObject* processVisual = Widget(scene, "Visual", &processGo->transform(), {0.5f, 0.5f}, {0, 0}, {560, 120});
    Panel(processVisual, {0.1f, 0.2f, 0.35f, 0.9f});
    GameObject* barGo = Widget(scene, "Bar", &processVisual->transform(), {0.5f, 0}, {0, 14}, {520, 20});
    Image* bar = barGo->AddComponent<Image>();
    bar->type = Image::Type::Filled;
    bar->color = {1, 0.85f, 0.2f, 1};
    bar->fillAmount = 1;
    GameObject* timeGo = Widget(scene, "Time", &processVisual->transform(), {0.5f, 0.5f}, {0, 10}, {520, 90});
    // The timer goes on the host and not on the Visual, so hiding the countdown does not
    // deactivate the timer's own object.
    auto* timer = processGo->AddComponent<ProcessTimer>();
    timer->tbTimer = Label(scene, &timeGo->transform(), "", 58);
    timer->prevText = "CASH RAIN  ";
    timer->postText = " s";
    timer->progressbarModule.image = bar;
    process->processTimer = timer;
    process->Visual = processVisual;
    processVisual->SetActive(false);

    // The result.
    GameObject* endGo = Widget(scene, "EndCashRainScreen", canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    endGo->GetComponent<RectTransform>()->StretchToParent();
    auto* end = RewardPanelOn<EndCashRainSreen>(scene, endGo, AdType::cash_rain_x3, "cash_rain_x3");
    GameObject* endVisual = Widget(scene, "Visual", &endGo->transform(), {0.5f, 0.5f}, {0, 80}, {880, 760});
    Panel(endVisual, {0.12f, 0.22f, 0.38f, 0.95f});
    GameObject* endTitle = Widget(scene, "Title", &endVisual->transform(), {0.5f, 1}, {0, -110}, {800, 140});
    Label(scene, &endTitle->transform(), "YOU COLLECTED", 70, {1, 0.9f, 0.3f, 1});
    Button* multiply =
        MakeButton(scene, "Apply", &endVisual->transform(), {0, -40}, {560, 170}, {0.95f, 0.6f, 0.15f, 1});
    // X3 here and 0 on the plain button are only starting texts; the screen holds both labels and
    // can write amounts into them.
    end->ApplyRewardText = Label(scene, &multiply->transform(), "X3", 84);
    AdMark(scene, &multiply->transform());
    Button* plainTake =
        MakeButton(scene, "Deny", &endVisual->transform(), {0, -240}, {400, 120}, {0.35f, 0.8f, 0.3f, 1});
    end->DenyRewardText = Label(scene, &plainTake->transform(), "0", 60);
    end->ApplyButton = multiply;
    end->DenyButton = plainTake;
    end->Visual = endVisual;
    end->flyMoneyModule.canvasMoneyVisual = FlyingNote();
    // The flying notes start around the plain take button. The spawn area has no depth, since they
    // move on the flat canvas.
    end->flyMoneyModule.spawnPosition = &plainTake->transform();
    end->flyMoneyModule.spawnArea = {260, 160, 0};
    endVisual->SetActive(false);

    canvasController->startCahshRainScreen = offer;
    canvasController->cahsRainProcess = process;
    canvasController->endCashRainSreen = end;
    return rain;
}

// Unlike the cash rain's screens, this offer covers only a small rect and gets no deny button.
// canvasController must not be null here either.
AutoConvertEventController* EventSites::BuildAutoConvert(WorldParts& w, Transform* canvas,
                                                         CanvasController* canvasController) {
    Scene& scene = w.scene;
    GameObject* go = scene.CreateGameObject("AutoConvertEventController");
    auto* convert = go->AddComponent<AutoConvertEventController>();

    // A small offer at the right edge: it does not stop the walk.
    GameObject* panelGo = Widget(scene, "AutoConvertScreen", canvas, {1, 0.5f}, {-30, 260}, {300, 220});
    auto* panel = RewardPanelOn<RewardPanel>(scene, panelGo, AdType::auto_exchange, "auto_exchange");
    GameObject* visual = Widget(scene, "Visual", &panelGo->transform(), {0.5f, 0.5f}, {0, 0}, {300, 220});
    Panel(visual, {0.16f, 0.18f, 0.3f, 0.92f});
    GameObject* caption = Widget(scene, "Caption", &visual->transform(), {0.5f, 1}, {0, -40}, {280, 60});
    Label(scene, &caption->transform(), "AUTO $", 44, {1, 0.9f, 0.3f, 1});
    Button* button = MakeButton(scene, "Apply", &visual->transform(), {0, -30}, {240, 100}, {0.35f, 0.8f, 0.3f, 1});
    Label(scene, &button->transform(), "GET", 48);
    AdMark(scene, &button->transform());
    // The bar takes the same spot as the button, at {0, -30}, so only one of them should be active
    // at a time. It starts hidden, leaving the button as the first thing seen.
    GameObject* barGo = Widget(scene, "ProgressBar", &visual->transform(), {0.5f, 0.5f}, {0, -30}, {240, 36});
    Image* back = barGo->AddComponent<Image>();
    back->color = {0.05f, 0.06f, 0.1f, 1};
    GameObject* fillGo = Widget(scene, "Fill", &barGo->transform(), {0.5f, 0.5f}, {0, 0}, {240, 36});
    Image* fill = fillGo->AddComponent<Image>();
    fill->type = Image::Type::Filled;
    fill->color = {0.4f, 0.9f, 0.4f, 1};
    fill->fillAmount = 1;
    barGo->SetActive(false);
    panel->ApplyButton = button;
    panel->Visual = visual;
    visual->SetActive(false);

    // The event's controller gets the button and the bar as whole objects so that it can switch
    // them. Both lie under Visual, so neither is seen while the panel is hidden.
    convert->ButtonObj = &button->gameObject();
    convert->ProgressBarObj = barGo;
    convert->progressbarModule.image = fill;
    canvasController->autoConvertScreen = panel;
    return convert;
}
