/*
 * Assembles the travelling trader in code: its standing places, figure, coin stack, touch and
 * offer zones, effects, camera and screen. Build creates the root inactive, makes the parts, hands
 * them to one Extratrader component and only then switches the root on, so the component never
 * goes live half wired. The figure, offer zone, sparkles, camera and agent are left off, to be
 * turned on when the trader's state calls for them. The screen comes last and is given to the
 * canvas controller, not to the trader.
 */
#include "content/TraderSite.h"
#include <string>
#include <vector>
#include "content/EventPanelParts.h"
#include "content/Prop.h"
#include "content/ResourceItemTemplates.h"
#include "content/WorkerColumn.h"
#include "content/WorldParts.h"
#include "content/WorldResources.h"
#include "events/Extratrader.h"
#include "events/ExtratraderScreen.h"
#include "events/ExtratraderTriggerModule.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/ParticleEffect.h"
#include "platform/Scene.h"
#include "platform/TextMesh.h"
#include "platform/Transform.h"
#include "platform/VirtualCamera.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/CryptoColumn.h"
#include "player/FigureAnimator.h"
#include "player/MultiColumnJointStack.h"
#include "player/StackCounter.h"
#include "screens/CanvasController.h"
#include "screens/ProcessTimer.h"
#include "screens/Reward.h"
#include "workers/SlaveTriggerModule.h"

namespace {

using namespace EventPanelParts;

// Used for cloth, skin and leather; the hat takes 0.5 and the gold trim 0.7, so they shine more.
constexpr float kGloss = 0.3f;

// Where the trader may stand: both ends of the first room's aisle, clear of the pads and the
// ways between them (world positions).
const std::vector<glm::vec3>& BasePositions() {
    // Built once, on the first call, so the returned reference stays valid for the whole run.
    static const std::vector<glm::vec3> bases = {{0.0f, 0, 7.6f}, {-1.6f, 0, -7.4f}};
    return bases;
}

// A travelling merchant: a purple coat with gold trim, a wide-brimmed hat, a satchel.
GameObject* BuildFigure(Scene& scene, Transform* root, Animator*& animatorOut) {
    GameObject* visual = scene.CreateGameObject("Visual", root);
    // Shrinks the whole figure, so the sizes below are before scaling: the head's centre at 1.6
    // ends up at 1.44.
    visual->transform().SetLocalScale(glm::vec3(0.9f));
    auto* animator = visual->AddComponent<Animator>();
    auto* figure = visual->AddComponent<FigureAnimator>();
    figure->animator = animator;
    figure->stepRate = 0.045f;
    figure->swing = 30.0f;
    Transform* vt = &visual->transform();
    const glm::vec4 coat = Hex(0x6A3FA0), trim = Hex(0xF2C14E), trousers = Hex(0x2E2A3B), skin = Hex(0xD9A27A),
                    hat = Hex(0x3B2560), boots = Hex(0x4A3423), satchel = Hex(0x9C5B2E);
    // The pivot sits at the hip and the leg hangs below it, so turning the pivot swings the leg.
    // The boot's sole is at 0.72 - 0.66 - 0.06 = 0, right on the floor; move the hip and the boot
    // offset has to follow.
    Transform* leftLeg = Pivot(scene, "LeftLeg", vt, {-0.15f, 0.72f, 0});
    Prop(scene, "Leg", MeshKind::Capsule, {0, -0.34f, 0}, {0.25f, 0.36f, 0.25f}, trousers, leftLeg, kGloss);
    Prop(scene, "Boot", MeshKind::Box, {0, -0.66f, 0.04f}, {0.24f, 0.12f, 0.34f}, boots, leftLeg, kGloss);
    Transform* rightLeg = Pivot(scene, "RightLeg", vt, {0.15f, 0.72f, 0});
    Prop(scene, "Leg", MeshKind::Capsule, {0, -0.34f, 0}, {0.25f, 0.36f, 0.25f}, trousers, rightLeg, kGloss);
    Prop(scene, "Boot", MeshKind::Box, {0, -0.66f, 0.04f}, {0.24f, 0.12f, 0.34f}, boots, rightLeg, kGloss);
    // Pivots at the feet. Head, hat and arms are its children and move with it, while the legs
    // hang from the visual and do not.
    Transform* body = Pivot(scene, "Body", vt, {0, 0, 0});
    Prop(scene, "Coat", MeshKind::Capsule, {0, 1.0f, 0}, {0.7f, 0.5f, 0.5f}, coat, body, kGloss);
    Prop(scene, "Hem", MeshKind::Cylinder, {0, 0.72f, 0}, {0.74f, 0.05f, 0.54f}, trim, body, 0.7f);
    Prop(scene, "Buttons", MeshKind::Box, {0, 1.02f, 0.24f}, {0.07f, 0.4f, 0.05f}, trim, body, 0.7f);
    Prop(scene, "Satchel", MeshKind::Box, {0.34f, 0.86f, 0.12f}, {0.14f, 0.26f, 0.3f}, satchel, body, kGloss);
    Prop(scene, "Strap", MeshKind::Box, {0, 1.14f, 0.02f}, {0.7f, 0.06f, 0.54f}, satchel, body, kGloss);
    Prop(scene, "Head", MeshKind::Sphere, {0, 1.6f, 0}, {0.46f, 0.46f, 0.46f}, skin, body, kGloss);
    Prop(scene, "Moustache", MeshKind::Box, {0, 1.53f, 0.21f}, {0.22f, 0.05f, 0.05f}, Hex(0x3A2A1E), body, kGloss);
    Prop(scene, "Eyes", MeshKind::Box, {0, 1.64f, 0.21f}, {0.24f, 0.05f, 0.04f}, Hex(0x22223B), body, kGloss);
    Prop(scene, "Brim", MeshKind::Cylinder, {0, 1.8f, 0}, {0.86f, 0.03f, 0.86f}, hat, body, 0.5f);
    Prop(scene, "Crown", MeshKind::Cylinder, {0, 1.95f, 0}, {0.44f, 0.26f, 0.44f}, hat, body, 0.5f);
    Prop(scene, "Band", MeshKind::Cylinder, {0, 1.86f, 0}, {0.46f, 0.06f, 0.46f}, trim, body, 0.7f);
    // Placed at the shoulder, for the same reason as the hip pivots; as a child of the body it
    // keeps its place when the body moves.
    Transform* leftArm = Pivot(scene, "LeftArm", body, {-0.42f, 1.28f, 0});
    Prop(scene, "Arm", MeshKind::Capsule, {0, -0.3f, 0}, {0.17f, 0.32f, 0.17f}, coat, leftArm, kGloss);
    Prop(scene, "Hand", MeshKind::Sphere, {0, -0.62f, 0}, {0.16f, 0.16f, 0.16f}, skin, leftArm, kGloss);
    Transform* rightArm = Pivot(scene, "RightArm", body, {0.42f, 1.28f, 0});
    Prop(scene, "Arm", MeshKind::Capsule, {0, -0.3f, 0}, {0.17f, 0.32f, 0.17f}, coat, rightArm, kGloss);
    Prop(scene, "Hand", MeshKind::Sphere, {0, -0.62f, 0}, {0.16f, 0.16f, 0.16f}, skin, rightArm, kGloss);
    // The animator turns these five pivots, not the props, so a new prop moves along once it hangs
    // under the right one.
    figure->body = body;
    figure->leftArm = leftArm;
    figure->rightArm = rightArm;
    figure->leftLeg = leftLeg;
    figure->rightLeg = rightLeg;
    // Passed out by reference, since the return value is already the visual and the trader needs
    // both.
    animatorOut = animator;
    return visual;
}

ExtratraderScreen* BuildScreen(Scene& scene, Transform* canvas) {
    GameObject* go = Widget(scene, "ExtratraderScreen", canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    // The size given above is only a start: the screen is stretched to fill the canvas.
    go->GetComponent<RectTransform>()->StretchToParent();
    auto* reward = go->AddComponent<Reward>();
    reward->Type = AdType::extra_trader;
    auto* screen = go->AddComponent<ExtratraderScreen>();
    // The reward sits on the same object as the screen, and its type must be set for the extra
    // trader's ad.
    screen->_reward = reward;
    screen->AnalyticsSettings = AnalyticsRewardData{"extra_trader"};
    // The visual holds both views; only the one in use is on.
    GameObject* visual = Widget(scene, "Visual", &go->transform(), {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    visual->GetComponent<RectTransform>()->StretchToParent();

    // The offer, low on the screen: the camera shows the trader above it.
    GameObject* window = Widget(scene, "Window", &visual->transform(), {0.5f, 0}, {0, 420}, {880, 600});
    Panel(window, {0.26f, 0.15f, 0.4f, 0.95f});
    GameObject* title = Widget(scene, "Title", &window->transform(), {0.5f, 1}, {0, -90}, {800, 120});
    Label(scene, &title->transform(), "TRAVELLING TRADER", 70, {1, 0.85f, 0.35f, 1});
    GameObject* line = Widget(scene, "Text", &window->transform(), {0.5f, 0.5f}, {0, 70}, {800, 140});
    Label(scene, &line->transform(), "I carry your coins for a while!", 44);
    Button* apply = MakeButton(scene, "Apply", &window->transform(), {0, -90}, {520, 150}, {0.35f, 0.8f, 0.3f, 1});
    Label(scene, &apply->transform(), "HIRE", 62);
    // Marks hiring as the choice that goes through the ad; declining carries no mark.
    AdMark(scene, &apply->transform());
    Button* deny = MakeButton(scene, "Deny", &window->transform(), {0, -240}, {360, 96}, {0.45f, 0.45f, 0.5f, 1});
    Label(scene, &deny->transform(), "No, thanks", 40);

    // The countdown, a strip at the top while it works.
    GameObject* timerGo = Widget(scene, "Timer", &visual->transform(), {0.5f, 1}, {0, -250}, {560, 120});
    Panel(timerGo, {0.26f, 0.15f, 0.4f, 0.9f});
    GameObject* barGo = Widget(scene, "Bar", &timerGo->transform(), {0.5f, 0}, {0, 14}, {520, 20});
    Image* bar = barGo->AddComponent<Image>();
    // Only a filled image is cut by fillAmount, which the countdown bar relies on; it starts full
    // at 1.
    bar->type = Image::Type::Filled;
    bar->color = {1, 0.85f, 0.35f, 1};
    bar->fillAmount = 1;
    GameObject* timeGo = Widget(scene, "Time", &timerGo->transform(), {0.5f, 0.5f}, {0, 10}, {520, 90});
    auto* timer = timerGo->AddComponent<ProcessTimer>();
    // The label starts empty because its text is left to the timer, between the prefix and suffix
    // set below.
    timer->tbTimer = Label(scene, &timeGo->transform(), "", 58);
    timer->prevText = "TRADER  ";
    timer->postText = " s";
    timer->progressbarModule.image = bar;
    // Off while the window stays on, so the first view shown is the offer.
    timerGo->SetActive(false);

    screen->ApplyButton = apply;
    screen->DenyButton = deny;
    screen->mainWindow = window;
    screen->timer = timerGo;
    screen->processTimer = timer;
    screen->Visual = visual;
    // Only the visual is hidden. The screen's own object stays active, so its component is live
    // before anything is shown.
    visual->SetActive(false);
    return screen;
}

}  // namespace

Extratrader* TraderSite::Build(WorldParts& w, Transform* canvas, CanvasController* canvasController) {
    Scene& scene = w.scene;
    WorldResources& resources = *w.resources;

    GameObject* basesGo = scene.CreateGameObject("TraderBases");
    std::vector<Transform*> bases;
    for (std::size_t i = 0; i < BasePositions().size(); ++i) {
        GameObject* base = scene.CreateGameObject("TraderBase" + std::to_string(i), &basesGo->transform());
        // World positions. The list keeps the order of BasePositions, so its first entry is also
        // where the root is placed below.
        base->transform().SetPosition(BasePositions()[i]);
        // Facing the camera, down the aisle.
        base->transform().SetEulerAngles({0, 180, 0});
        bases.push_back(&base->transform());
    }

    GameObject* root = scene.CreateGameObject("Extratrader");
    // Must come before any component is added, so that none of them starts before its fields are
    // set.
    root->SetActive(false);
    root->transform().SetPosition(BasePositions().front());
    Transform* rt = &root->transform();

    Animator* animator = nullptr;
    GameObject* visual = BuildFigure(scene, rt, animator);
    visual->SetActive(false);

    GameObject* stackGo = scene.CreateGameObject("Stack", rt);
    // Behind the back, at about hip height, so the coins do not cover the figure's front.
    stackGo->transform().SetLocalPosition({0, 0.56f, -0.42f});
    auto* stack = stackGo->AddComponent<MultiColumnJointStack>();
    stack->DistBetweenColumns = 0.62f;
    stack->ColumnsDirection = {1, 0, 0};
    stack->OffsetBetweenColumnItems = {0, ResourceItemTemplates::kItemSpacing, 0};
    stack->AlignColumnsDuration = 0.2f;
    // The order matters: the first two kinds get counting columns and the third the keeping
    // column. The same list later becomes the trader's target resources.
    std::vector<Resource*> crypto = {resources.Kind(1), resources.Kind(2), resources.Kind(3)};
    stack->countingColumns = {WorkerCoinColumn(crypto[0]), WorkerCoinColumn(crypto[1])};
    stack->keepingColumn = WorkerCoinColumn(crypto[2]);
    stack->SetUpgradeResource(resources.Kind(0));

    GameObject* touchGo = scene.CreateGameObject("Touch", rt);
    auto* touchBox = touchGo->AddComponent<BoxCollider>();
    touchBox->SetIsTrigger(true);
    touchBox->SetSize({1.0f, 1.6f, 1.0f});
    // Half the box's height, so it stands on the floor: 0.8 - 1.6 / 2 = 0. The offer box follows
    // the same rule with 1.0 and 2.0.
    touchBox->SetCenter({0, 0.8f, 0});
    auto* touch = touchGo->AddComponent<SlaveTriggerModule>();

    GameObject* offerGo = scene.CreateGameObject("OfferZone", rt);
    auto* offerBox = offerGo->AddComponent<BoxCollider>();
    offerBox->SetIsTrigger(true);
    // Reaches 1.3 to each side against 0.5 for the touch box, so the player meets the offer before
    // touching the trader.
    offerBox->SetSize({2.6f, 2.0f, 2.6f});
    offerBox->SetCenter({0, 1.0f, 0});
    auto* offerZone = offerGo->AddComponent<ExtratraderTriggerModule>();
    // A separate object from the touch zone, so that the offer can be switched without affecting
    // touch.
    offerGo->SetActive(false);

    // Gold sparkles round its feet while it waits for the player.
    GameObject* waitGo = scene.CreateGameObject("WaitingSparkles", rt);
    waitGo->transform().SetLocalPosition({0, 0.1f, 0});
    auto* sparkles = waitGo->AddComponent<ParticleEffect>();
    sparkles->playOnAwake = true;
    sparkles->loop = true;
    // At 14 a second and a life of 1.1 seconds about 15 sparkles are alive at once, well under the
    // limit of 60.
    sparkles->emissionRate = 14;
    sparkles->maxParticles = 60;
    sparkles->startLifetime = 1.1f;
    sparkles->startSpeed = 1.3f;
    sparkles->startSize = 0.14f;
    sparkles->shapeRadius = 0.7f;
    sparkles->spreadAngle = 15;
    // Upward, so the sparkles drift up from the floor; the end colour's zero alpha fades them out.
    sparkles->gravity = {0, 0.4f, 0};
    sparkles->startColor = {1.0f, 0.85f, 0.3f, 1.0f};
    sparkles->endColor = {0.8f, 0.5f, 1.0f, 0.0f};
    waitGo->SetActive(false);

    auto* agent = root->AddComponent<NavMeshAgent>();
    agent->radius = 0.35f;
    agent->acceleration = 12.0f;
    agent->angularSpeed = 540.0f;
    // Left off at first, so the agent does not steer the root until it is enabled.
    agent->SetEnabled(false);

    // The burst it leaves in.
    GameObject* puffGo = scene.CreateGameObject("ExtratraderPuff");
    // Made outside the trader's root, so the burst can play on after the trader itself is switched
    // off.
    auto* puff = puffGo->AddComponent<ParticleEffect>();
    puff->duration = 0.15f;
    // No steady stream: all the particles come from the burst of 70, which fits within the limit
    // of 90.
    puff->emissionRate = 0;
    puff->burstCount = 70;
    puff->maxParticles = 90;
    puff->startLifetime = 0.9f;
    puff->startSpeed = 3.6f;
    puff->startSize = 0.3f;
    puff->shapeRadius = 0.5f;
    puff->spreadAngle = 80;
    puff->gravity = {0, -1.5f, 0};
    puff->startColor = {0.85f, 0.6f, 1.0f, 1.0f};
    puff->endColor = {1.0f, 0.9f, 0.5f, 0.0f};

    // A close view of the trader while its offer is open.
    GameObject* camGo = scene.CreateGameObject("ExtratraderCamera");
    // Switched off before the camera component is added, so it cannot take over the view while the
    // world is being built.
    camGo->SetActive(false);
    auto* vc = camGo->AddComponent<VirtualCamera>();
    vc->Priority = 20;
    vc->fieldOfView = 45;
    vc->follow = root;
    vc->followOffset = {0, 6.5f, -8.5f};
    // Aimed below the trader, so it stands in the upper half, above its offer.
    vc->lookAt = &Pivot(scene, "CameraTarget", rt, {0, -1.4f, 0})->gameObject();

    // Added after its parts, because the lines below only hand over what already exists.
    auto* trader = root->AddComponent<Extratrader>();
    trader->moveModule.navMeshAgent = agent;
    trader->triggerModule = touch;
    trader->extratraiderTriggerModule = offerZone;
    trader->visualModule.animator = animator;
    trader->visualModule.visual = visual;
    trader->stackModule = stack;
    trader->targetResources = crypto;
    // The values are matched to fields by position, so reordering the struct's fields would
    // silently change the trader's behaviour.
    trader->slaveSettings = SlaveSettings{3.2f, 0.4f, 0.4f, 0.15f, 0.25f, 8.0f};
    trader->traderBases = bases;
    // The root serves both as the place for the burst and as the trader's base transform.
    trader->particlePosition = rt;
    trader->disablePS = puff;
    trader->baseExtratrader = rt;
    // Given as an object, not as a camera component, since it is switched by turning the object on
    // and off.
    trader->virtualCamera = camGo;
    trader->objOnStart = waitGo;
    root->SetActive(true);

    ExtratraderScreen* screen = BuildScreen(scene, canvas);
    canvasController->extratraderScreen = screen;
    // Points into the screen itself, so it is valid only as long as the screen exists.
    canvasController->extratraderOnStartTimer = &screen->OnStartTimer;
    return trader;
}
