/*
 * Assembles the player as one tree of objects and wires their components together by plain
 * pointers. Build looks up the dollar and the other kinds in the resource table, then makes the
 * figure, stacks, zones, arrow and head bar under a root that is switched off, and hands them all
 * to the PlayerController before switching the root on. Stack columns are not built here: the
 * stacks receive templates, closures that make a column when called. Money displays are added just
 * when a canvas is given, and the follow camera is a separate rig that needs the finished player's
 * transform.
 */
#include "content/PlayerTemplates.h"
#include <limits>
#include <memory>
#include "content/LookTemplates.h"
#include "content/Prop.h"
#include "content/ResourceItemTemplates.h"
#include "core/CurrencyType.h"
#include "core/ListResources.h"
#include "core/Resource.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "platform/TextMesh.h"
#include "platform/Transform.h"
#include "platform/VirtualCamera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/CameraAxisMove.h"
#include "player/CanvasMoney.h"
#include "player/CashRainTriggerModule.h"
#include "player/CryptoColumn.h"
#include "player/DollarColumn.h"
#include "player/FigureAnimator.h"
#include "player/HeadBarView.h"
#include "player/MoneyDisplay.h"
#include "player/MoveCCModule.h"
#include "player/MultiColumnJointStack.h"
#include "player/PlayerArrow.h"
#include "player/PlayerController.h"
#include "player/PlayerProgress.h"
#include "player/StackCountView.h"
#include "player/StackCounter.h"
#include "player/TriggerModule.h"

namespace {

// The figure and its head bar are a touch glossier than the props around them.
constexpr float kFigureGloss = 0.25f;

// Wraps a column maker in a template that adds what both kinds of column share. The closure owns
// its copies of the arguments, so it can be called long after this function has returned, once per
// column.
Template ColumnTemplate(std::function<JointStackColumn*(GameObject*)> make, int visible, float spacing) {
    return [make = std::move(make), visible, spacing](Scene& s, Transform* parent) {
        GameObject* go = s.CreateGameObject("Column", parent);
        // The column stays off until its fields and its counter are filled in, so nothing on it
        // runs half configured. New settings belong before the SetActive(true) below.
        go->SetActive(false);
        JointStackColumn* column = make(go);
        // The visible count and the capacity are separate limits: this one comes from the build
        // options, while each maker sets its own capacity.
        column->maxColumnSize = visible;
        column->alignColumnsDuration = 0.2f;
        column->jointSettings.axis = glm::vec3(1, 0, 0);
        column->jointSettings.maxLimit = 9;
        // The counter label is a child of the column, so it moves and disappears with it.
        GameObject* label = s.CreateGameObject("Counter", &go->transform());
        auto* counter = label->AddComponent<StackCounter>();
        auto* text = label->AddComponent<TextMesh>();
        text->characterSize = 0.32f;
        text->color = Hex(0xFFF6D5);
        counter->tmpCounter = text;
        counter->height = 0.35f;
        counter->moveUpDuration = 0.15f;
        (void)spacing;
        column->stackCounter = counter;
        go->SetActive(true);
        return go;
    };
}

// The list of kinds is moved into the closure and copied into each new column, so the caller's
// vector need not outlive the call. One column accepts all the kinds in the list, up to a capacity
// of 20.
Template CryptoColumnTemplate(std::vector<Resource*> kinds, int visible, float spacing) {
    return ColumnTemplate(
        [kinds = std::move(kinds)](GameObject* go) {
            auto* c = go->AddComponent<CryptoColumn>();
            c->targetResources = kinds;
            c->capacity = 20;
            return static_cast<JointStackColumn*>(c);
        },
        visible, spacing);
}

// Captures the dollar resource as a raw pointer, so the resource must outlive the template. The
// caller skips this template when there is no dollar.
Template DollarColumnTemplate(Resource* dollar, int visible, float spacing) {
    return ColumnTemplate(
        [dollar](GameObject* go) {
            // The largest int, 2147483647, has no exact float and is stored as 2147483648. Compare
            // against this capacity as a float; converting it back to an int would overflow.
            auto* c = go->AddComponent<DollarColumn>();
            c->targetResource = dollar;
            // Dollars are limited by nothing but the wallet, which holds an int.
            c->capacity = static_cast<float>(std::numeric_limits<int>::max());
            return static_cast<JointStackColumn*>(c);
        },
        visible, spacing);
}

// Makes an empty stack with its layout but no column templates and no save id; Build adds those,
// since its two stacks differ in just these points.
MultiColumnJointStack* BuildStack(Scene& scene, const char* name, Transform* parent) {
    GameObject* go = scene.CreateGameObject(name, parent);
    // The fullest column (first after ordering) sits right behind the back, the next one beside it.
    go->transform().SetLocalPosition({0, 0.62f, -0.5f});
    auto* stack = go->AddComponent<MultiColumnJointStack>();
    stack->DistBetweenColumns = 0.72f;
    stack->ColumnsDirection = {1, 0, 0};
    // Items rise by 0.13 each, so ten visible items span nine gaps, 1.17 from the lowest to the
    // highest.
    stack->OffsetBetweenColumnItems = {0, ResourceItemTemplates::kItemSpacing, 0};
    stack->AlignColumnsDuration = 0.2f;
    return stack;
}

}  // namespace

// Creates the list and gives it a template for one counter row. The template captures nothing, so
// it stays valid however long the display keeps it.
MoneyDisplay* PlayerTemplates::BuildMoneyDisplay(Scene& scene, Transform* canvas, const char* name) {
    GameObject* go = scene.CreateGameObject(name, canvas);
    auto* rt = go->AddComponent<RectTransform>();
    // Under the top row, which holds the room's title.
    rt->SetAnchorPoint({0, 1}, {36, -136}, {320, 600});
    auto* display = go->AddComponent<MoneyDisplay>();
    // Each row steps down 108 and a counter is 96 high, which leaves a gap of 12. Change the two
    // together or the rows will overlap.
    display->counterStep = {0, -108};
    display->hideEmptyCounters = true;
    display->canvasMoneyTemplate = [](Scene& s, Transform* parent) {
        GameObject* counter = s.CreateGameObject("CanvasMoney", parent);
        auto* crt = counter->AddComponent<RectTransform>();
        crt->SetAnchorPoint({0, 1}, {0, 0}, {300, 96});
        auto* bg = counter->AddComponent<Image>();
        bg->sprite = Sprite::Named("counter", SpriteShape::RoundedRectangle, 48);
        bg->color = Hex(0x1D3557, 0.8f);
        GameObject* icon = s.CreateGameObject("Icon", &counter->transform());
        icon->AddComponent<RectTransform>()->SetAnchorPoint({0, 0.5f}, {14, 0}, {72, 72});
        auto* iconImage = icon->AddComponent<Image>();
        GameObject* label = s.CreateGameObject("Count", &counter->transform());
        // The label starts at 104, clear of the icon, which starts at 14 and is 72 wide and so
        // ends at 86.
        label->AddComponent<RectTransform>()->SetAnchorPoint({0, 0.5f}, {104, 0}, {186, 90});
        auto* text = label->AddComponent<Text>();
        text->fontSize = 56;
        text->bold = true;
        text->alignment = TextAnchor::MiddleLeft;
        text->color = Hex(0xFFFFFF);
        // CanvasMoney is given the image and the text to fill; the icon has no sprite and the
        // label no string when the template returns.
        auto* money = counter->AddComponent<CanvasMoney>();
        money->moneyImage = iconImage;
        money->tbMoneyCount = text;
        return counter;
    };
    return display;
}

// Works with a missing table too: the dollar is then null, the crypto list is empty and no dollar
// columns are added. The table and its resources are kept by pointer, so they must outlive the
// player.
PlayerController* PlayerTemplates::Build(Scene& scene, const PlayerBuildOptions& o) {
    ListResources* table = o.table;
    // Changes the shared resources themselves, filling in their item templates and icon colours
    // before the stacks are given those resources.
    if (table) ResourceItemTemplates::AttachTo(*table);
    Resource* dollar = table ? table->GetResource(CurrencyType::Dollar) : nullptr;
    std::vector<Resource*> crypto;
    // Rows without a resource are skipped. If the table has no dollar, the comparison is against
    // null and every remaining kind lands in this list.
    if (table)
        for (ResourceCount& row : table->resourcesCount)
            if (row.resource && row.resource != dollar) crypto.push_back(row.resource);

    GameObject* root = scene.CreateGameObject("Player");
    // The root stays off until the last step of Build, so the components below do not start before
    // their references are set.
    root->SetActive(false);
    root->tag = "Player";
    Transform* rt = &root->transform();

    auto* cc = root->AddComponent<CharacterController>();
    cc->SetRadius(0.4f);
    cc->SetHeight(1.8f);
    // Half the height, so the capsule runs from 0 to 1.8 and the root's origin lies at the soles
    // of the feet.
    cc->SetCenter({0, 0.9f, 0});

    // The figure.
    GameObject* visual = scene.CreateGameObject("Visual", rt);
    auto* animator = visual->AddComponent<Animator>();
    auto* figure = visual->AddComponent<FigureAnimator>();
    figure->animator = animator;
    Transform* vt = &visual->transform();
    const glm::vec4 shirt = Hex(0x3D7DD8), pants = Hex(0x2B3A55), skin = Hex(0xF2C29B), cap = Hex(0xEE6C4D);
    // Limbs hang from pivots placed at the joint, with the mesh offset below, so turning the pivot
    // swings the leg from the hip. Here the hip is at 0.72 and the leg's centre at 0.72 - 0.34 =
    // 0.38.
    Transform* leftLeg = Pivot(scene, "LeftLeg", vt, {-0.15f, 0.72f, 0});
    Prop(scene, "Leg", MeshKind::Capsule, {0, -0.34f, 0}, {0.25f, 0.36f, 0.25f}, pants, leftLeg, kFigureGloss);
    Transform* rightLeg = Pivot(scene, "RightLeg", vt, {0.15f, 0.72f, 0});
    Prop(scene, "Leg", MeshKind::Capsule, {0, -0.34f, 0}, {0.25f, 0.36f, 0.25f}, pants, rightLeg, kFigureGloss);
    // The body pivot sits at the feet and carries torso, head and arms. The legs hang from the
    // visual instead, so the body can lean or bob without dragging them along.
    Transform* body = Pivot(scene, "Body", vt, {0, 0, 0});
    Prop(scene, "Torso", MeshKind::Capsule, {0, 1.02f, 0}, {0.62f, 0.4f, 0.46f}, shirt, body, kFigureGloss);
    Prop(scene, "Head", MeshKind::Sphere, {0, 1.6f, 0}, {0.48f, 0.48f, 0.48f}, skin, body, kFigureGloss);
    Prop(scene, "Cap", MeshKind::Sphere, {0, 1.73f, -0.02f}, {0.51f, 0.28f, 0.51f}, cap, body, kFigureGloss);
    Prop(scene, "Visor", MeshKind::Box, {0, 1.7f, 0.24f}, {0.36f, 0.05f, 0.22f}, cap, body, kFigureGloss);
    Prop(scene, "Eyes", MeshKind::Box, {0, 1.62f, 0.22f}, {0.26f, 0.06f, 0.04f}, Hex(0x22223B), body, kFigureGloss);
    Prop(scene, "Backpack", MeshKind::Box, {0, 1.0f, -0.28f}, {0.48f, 0.5f, 0.16f}, Hex(0x8D6E63), body, kFigureGloss);
    // Shoulder height is 1.3 and the hand hangs 0.62 below it, at 0.68. The arm is a child of the
    // body and so follows its movement.
    Transform* leftArm = Pivot(scene, "LeftArm", body, {-0.39f, 1.3f, 0});
    Prop(scene, "Arm", MeshKind::Capsule, {0, -0.3f, 0}, {0.17f, 0.32f, 0.17f}, shirt, leftArm, kFigureGloss);
    Prop(scene, "Hand", MeshKind::Sphere, {0, -0.62f, 0}, {0.16f, 0.16f, 0.16f}, skin, leftArm, kFigureGloss);
    Transform* rightArm = Pivot(scene, "RightArm", body, {0.39f, 1.3f, 0});
    Prop(scene, "Arm", MeshKind::Capsule, {0, -0.3f, 0}, {0.17f, 0.32f, 0.17f}, shirt, rightArm, kFigureGloss);
    Prop(scene, "Hand", MeshKind::Sphere, {0, -0.62f, 0}, {0.16f, 0.16f, 0.16f}, skin, rightArm, kFigureGloss);
    GameObject* board =
        Prop(scene, "Board", MeshKind::Box, {0, 0.04f, 0}, {0.7f, 0.08f, 1.7f}, Hex(0xFFD166), vt, 0.6f);
    // The board is hidden at first; the animator component gets a pointer to it below.
    board->SetActive(false);
    // FigureAnimator receives the pivots and not the meshes, so meshes can be swapped as long as
    // the pivots keep their places.
    figure->body = body;
    figure->leftArm = leftArm;
    figure->rightArm = rightArm;
    figure->leftLeg = leftLeg;
    figure->rightLeg = rightLeg;
    figure->board = board;

    // Stacks on the back.
    MultiColumnJointStack* stack = BuildStack(scene, "Stack", rt);
    // The main stack alone gets a save id. The rain stack below has none, and it has no keeping
    // column either, so it is set up for dollars only.
    stack->SetUniqueID(o.stackId);
    if (dollar)
        stack->countingColumns.push_back(
            DollarColumnTemplate(dollar, o.visibleItems, ResourceItemTemplates::kItemSpacing));
    stack->keepingColumn = CryptoColumnTemplate(crypto, o.visibleItems, ResourceItemTemplates::kItemSpacing);
    // Shares the main stack's spot on the back, so two filled stacks would be drawn through each
    // other.
    MultiColumnJointStack* rainStack = BuildStack(scene, "CashRainStack", rt);
    if (dollar)
        rainStack->countingColumns.push_back(
            DollarColumnTemplate(dollar, o.visibleItems, ResourceItemTemplates::kItemSpacing));
    rainStack->transform().SetLocalPosition({0, 0.62f, -0.5f});

    // Zones.
    GameObject* zone = scene.CreateGameObject("Trigger", rt);
    // The box matches the character capsule in height and is 0.9 wide, a little more than the
    // capsule's 0.8.
    auto* zoneBox = zone->AddComponent<BoxCollider>();
    zoneBox->SetIsTrigger(true);
    zoneBox->SetSize({0.9f, 1.8f, 0.9f});
    zoneBox->SetCenter({0, 0.9f, 0});
    auto* trigger = zone->AddComponent<TriggerModule>();
    GameObject* rainZone = scene.CreateGameObject("CashRainTrigger", rt);
    auto* rainBox = rainZone->AddComponent<BoxCollider>();
    rainBox->SetIsTrigger(true);
    // Reaches 1.2 to each side where the normal zone reaches 0.45, so rain notes are caught from
    // further off.
    rainBox->SetSize({2.4f, 2.0f, 2.4f});
    rainBox->SetCenter({0, 1.0f, 0});
    auto* rainTrigger = rainZone->AddComponent<CashRainTriggerModule>();

    // Arrow at the feet.
    GameObject* arrowObject = scene.CreateGameObject("Arrow", rt);
    // The component sits on an object that stays on, and the drawn part is a child. Hiding the
    // child therefore does not stop the component from running.
    auto* arrow = arrowObject->AddComponent<PlayerArrow>();
    // Flat on the floor ahead of the feet: a head and a shaft, bright enough to read over any tile.
    GameObject* arrowVisual = scene.CreateGameObject("ArrowVisual", &arrowObject->transform());
    arrowVisual->transform().SetLocalPosition({0, 0.06f, 1.5f});
    GameObject* head = Prop(scene, "Head", MeshKind::Cone, {0, 0, 0.35f}, {0.8f, 0.7f, 0.08f}, Hex(0xFFE45C),
                            &arrowVisual->transform(), 0.5f);
    // The cone points along its own y axis, so a quarter turn about x lays it forward. Its y scale
    // of 0.7 becomes the length and its z scale of 0.08 the thickness above the floor.
    head->transform().SetLocalEulerAngles({90, 0, 0});
    GameObject* shaft = Prop(scene, "Shaft", MeshKind::Box, {0, 0, -0.25f}, {0.28f, 0.06f, 0.6f}, Hex(0xFFE45C),
                             &arrowVisual->transform(), 0.5f);
    // Each prop owns its material, so this glow touches the head and the shaft and nothing else.
    for (GameObject* part : {head, shaft})
        part->GetComponent<MeshRenderer>()->material()->emission = glm::vec3(0.35f, 0.3f, 0.05f);
    arrowVisual->SetActive(false);
    arrow->visual = arrowVisual;
    arrow->minDistance = 2.5f;

    // Head bar.
    GameObject* bar = scene.CreateGameObject("HeadBar", rt);
    bar->transform().SetLocalPosition({0, 2.3f, 0});
    // The Image carries the fill amount while the two quads below are the bar seen in the world;
    // HeadBarView is given both sides.
    auto* barImage = bar->AddComponent<Image>();
    barImage->type = Image::Type::Filled;
    barImage->fillAmount = 0;
    auto* progress = bar->AddComponent<PlayerProgress>();
    progress->progressbarModule.image = barImage;
    progress->fillSpeed = 1.0f;
    GameObject* frame = Prop(scene, "Frame", MeshKind::Quad, {0, 0, 0}, {1.1f, 0.2f, 1}, Hex(0x1D3557),
                             &bar->transform(), kFigureGloss);
    // The fill is a child of the frame and inherits its scale: 1.0 x 1.1 gives a width of 1.1, and
    // 0.7 x 0.2 a height of 0.14. The small step in z keeps the two quads out of one plane, where
    // they would flicker.
    GameObject* fill = Prop(scene, "Fill", MeshKind::Quad, {0, 0, -0.01f}, {1.0f, 0.7f, 1}, Hex(0x8BE37C),
                            &frame->transform(), kFigureGloss);
    fill->GetComponent<MeshRenderer>()->material()->emission = glm::vec3(0.2f, 0.35f, 0.15f);
    auto* barView = bar->AddComponent<HeadBarView>();
    barView->image = barImage;
    barView->frame = frame;
    barView->fill = &fill->transform();
    barView->width = 1.0f;
    // The bar's object stays on with its components; the frame alone is hidden, and the fill goes
    // with it.
    frame->SetActive(false);

    // Both stacks get a count view, and both views are given the same head bar frame to yield to.
    for (MultiColumnJointStack* carried : {stack, rainStack}) {
        auto* counts = carried->gameObject().AddComponent<StackCountView>();
        counts->stack = carried;
        counts->yieldTo = frame;
    }

    // Movement and the controller.
    auto* move = root->AddComponent<MoveCCModule>();
    move->characterController = cc;
    move->SetUniqueID(o.moveId);
    move->UpgradeSettings.StartRotateTime = 0.1f;
    // The player's own upgrades are paid in dollars, like everything else.
    move->SetUpgradeResource(dollar);
    // The dollar may be null here when the table is missing or lacks it; the same goes for the
    // movement upgrade above.
    stack->SetUpgradeResource(dollar);
    auto* player = root->AddComponent<PlayerController>();
    player->SetUniqueID(o.playerId);
    player->moveModule = move;
    player->triggerModule = trigger;
    player->cashRainTriggerModule = rainTrigger;
    player->stackModule = stack;
    player->cashRainStackModule = rainStack;
    player->playerArrow = arrow;
    player->playerProgress = progress;
    player->basePlayer = rt;
    // The controller starts out driving the single figure's animator; the looks branch below
    // clears this again.
    player->defaultVisualModule.animator = animator;
    player->moneyModule.listResources = table;
    player->moneyModule.mainResource = dollar;
    // The rain wallet gets the table but no main resource, unlike the main wallet above.
    player->cashRainMoneyModule.listResources = table;
    // Without a canvas both money modules keep an unset display.
    if (o.canvas) {
        MoneyDisplay* main = BuildMoneyDisplay(scene, o.canvas, "MoneyDisplay");
        player->moneyModule.moneyDisplay = main;
        MoneyDisplay* rain = BuildMoneyDisplay(scene, o.canvas, "CashRainMoneyDisplay");
        // Dollars stay listed at 0: they are what everything costs.
        main->alwaysShown = rain->alwaysShown = dollar;
        player->cashRainMoneyModule.moneyDisplay = rain;
        // Both displays are anchored at the same place, so the rain one starts hidden to keep the
        // lists from covering each other.
        rain->gameObject().SetActive(false);
    }
    if (o.withLooks) {
        // The looks replace the single figure.
        scene.Destroy(visual);
        // The animator belonged to the destroyed visual, so the pointer must be cleared before the
        // looks are built. The local figure, limb and board pointers are equally dead from here
        // on.
        player->defaultVisualModule.animator = nullptr;
        LookTemplates::Build(scene, *rt, *player);
    }
    // Must stay last: it starts the components, which by now have all their references.
    root->SetActive(true);
    return player;
}

// The rig moves and the camera is a fixed child of it, so the view's distance and angle never
// depend on the player's rotation. The player must outlive the rig, which keeps a pointer to it.
VirtualCamera* PlayerTemplates::BuildFollowCamera(Scene& scene, Transform& player) {
    GameObject* rig = scene.CreateGameObject("CameraRig");
    rig->SetActive(false);
    // Starting at the player's position spares the camera a sweep in from the origin.
    rig->transform().SetPosition(player.position());
    auto* follow = rig->AddComponent<CameraAxisMove>();
    follow->Target = &player;
    // x and z are followed and y is not, so the view keeps its height when the player's height
    // changes.
    follow->cameraConstrains = CameraConstrains{true, false, true};
    // Following in the late update reads the position after the frame's ordinary updates, which
    // avoids trailing a frame behind.
    follow->updateType = CameraAxisMove::UpdateType::Late;
    GameObject* cam = scene.CreateGameObject("PlayerCamera", &rig->transform());
    // Up and behind, looking down at the character so the pile on its back stays in view.
    cam->transform().SetLocalPosition({0, 10.5f, -7.0f});
    // From 10.5 up, a 55 degree pitch meets the floor 10.5 / tan 55 = 7.35 ahead. The camera
    // stands 7 back, so the view centres about 0.35 in front of the character.
    cam->transform().SetLocalEulerAngles({55, 0, 0});
    auto* vc = cam->AddComponent<VirtualCamera>();
    vc->fieldOfView = 50;
    rig->SetActive(true);
    return vc;
}
