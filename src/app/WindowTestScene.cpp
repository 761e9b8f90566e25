/*
 * Fills a scene with fixed props and wires the few parts that move or react. Build runs from the
 * ground up: world props first, then the player, the camera that follows it, the canvas, and at
 * the end the joystick, which is handed to the TestWalker on the player. From then on TestWalker
 * reads the stick each frame and moves its object in the camera's heading, TestSpinner turns the
 * bank's coin, and the hire button rewrites its own label. Parents are created before the children
 * placed under them.
 */
#include "app/WindowTestScene.h"
#include <cmath>
#include <fmt/format.h>
#include "content/Prop.h"
#include "platform/Camera.h"
#include "platform/CameraBrain.h"
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleEffect.h"
#include "platform/Scene.h"
#include "platform/TextMesh.h"
#include "platform/Time.h"
#include "platform/VirtualCamera.h"
#include "platform/input/FixedJoystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// Walks the stand-in character with the joystick, relative to the camera's heading.
class TestWalker : public Component {
public:
    // Resolved again in each Update; while it is empty the walker stands still.
    Ref<FixedJoystick> joystick;
    float speed = 5.0f;
    void Update() override {
        FixedJoystick* j = joystick.Get();
        if (!j) return;
        const glm::vec2 d = j->Direction();
        // Compares the squared length, so a push shorter than 0.001 counts as none. It also keeps
        // a zero vector away from the normalize below, which would yield NaN in the rotation.
        if (glm::dot(d, d) < 1e-6f) return;
        Camera* cam = Camera::main();
        // Takes the heading alone and drops the camera's downward tilt, so walking stays level.
        // Without a main camera the yaw is 0 and the stick follows the world axes.
        const float yaw = cam ? glm::radians(cam->transform().eulerAngles().y) : 0.0f;
        // Rotates the stick about the vertical axis: with a yaw of 90 degrees, a push of (0, 1)
        // becomes (1, 0, 0). The length is kept, so a half-pushed stick walks at half speed.
        const glm::vec3 v(d.x * std::cos(yaw) + d.y * std::sin(yaw), 0, -d.x * std::sin(yaw) + d.y * std::cos(yaw));
        transform().SetPosition(transform().position() + v * speed * Time::deltaTime());
        // The look rotation needs a unit direction, while the step above uses the unnormalised one
        // for its speed.
        transform().SetRotation(glm::quatLookAtLH(glm::normalize(v), glm::vec3(0, 1, 0)));
    }
};

// Spins and bobs a prop (the floating coin over the bank).
class TestSpinner : public Component {
public:
    float degreesPerSecond = 90;
    void Update() override {
        glm::vec3 e = transform().localEulerAngles();
        // Scaling by the frame time makes the turn independent of the frame rate: 90 degrees a
        // second over 0.02 s adds 1.8 degrees.
        e.y += degreesPerSecond * Time::deltaTime();
        transform().SetLocalEulerAngles(e);
    }
};

// Creates the object under its parent and gives it a RectTransform with a single anchor point;
// callers add the Image, Text or Button to the returned rectangle's object.
RectTransform* Widget(Scene& scene, const char* name, Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                      glm::vec2 size) {
    GameObject* go = scene.CreateGameObject(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchorPoint(anchor, pos, size);
    return rt;
}

// Builds on Widget and adds the text to the same object, so the box passed here is the area the
// text is aligned in.
Text* Label(Scene& scene, const char* name, Transform* parent, const std::string& text, int size, glm::vec4 color,
            glm::vec2 anchor, glm::vec2 pos, glm::vec2 box, TextAnchor align = TextAnchor::MiddleCenter) {
    RectTransform* rt = Widget(scene, name, parent, anchor, pos, box);
    auto* t = rt->gameObject().AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    return t;
}

}  // namespace

void WindowTestScene::Build(Scene& scene) {
    // Sun and sky.
    GameObject* sun = scene.CreateGameObject("Directional Light");
    sun->transform().SetEulerAngles({50, -35, 0});
    sun->AddComponent<Light>();

    // Floor: a pastel ground with two slightly raised room tiles and paths.
    Prop(scene, "Ground", MeshKind::Box, {0, -0.5f, 6}, {40, 1, 60}, Hex(0x9FDDB4));
    // Boxes are placed by their centre: the ground's top lies at 0, the rooms' at 0.05 and the
    // path's at 0.03. The differing heights keep overlapping tops from flickering against each
    // other.
    Prop(scene, "Room A", MeshKind::Box, {0, -0.45f, 0}, {14, 1, 14}, Hex(0xFFE2B8));
    Prop(scene, "Room B", MeshKind::Box, {0, -0.45f, 16}, {14, 1, 14}, Hex(0xDCCFF7));
    // Reaches from z 6 to 10, while room A ends at 7 and room B starts at 9. The overlap of 1 at
    // each end leaves no gap, and the lower path vanishes under the tiles there.
    Prop(scene, "Path", MeshKind::Box, {0, -0.47f, 8}, {3, 1, 4}, Hex(0xF7C59F));

    // Walls along the back and sides of room A.
    for (int side = -1; side <= 1; side += 2)
        Prop(scene, "Wall", MeshKind::Box, {7.2f * static_cast<float>(side), 0.6f, 0}, {0.4f, 1.2f, 14}, Hex(0xF4A6A6));

    // A farm: a rack of mining boxes with blinking screens.
    GameObject* farm = scene.CreateGameObject("Farm");
    // Moves the whole rack: the rigs sit at local x -1.3, 0 and 1.3, which puts them at -4.8, -3.5
    // and -2.2 in the world.
    farm->transform().SetPosition({-3.5f, 0, 3});
    for (int i = 0; i < 3; ++i) {
        GameObject* rig = Prop(scene, "Rig", MeshKind::Box, {static_cast<float>(i) * 1.3f - 1.3f, 0.6f, 0},
                               {1.0f, 1.2f, 0.9f}, Hex(0x6C8CD5), &farm->transform());
        // The z of -0.51 lifts the screen just out of the rig's front face; further in, the box
        // would hide it.
        GameObject* screen = Prop(scene, "Screen", MeshKind::Box, {0, 0.15f, -0.51f}, {0.7f, 0.3f, 0.02f},
                                  Hex(0x7CF2C2), &rig->transform());
        // A constant glow added to whatever light falls on the screen.
        screen->GetComponent<MeshRenderer>()->material()->emission = glm::vec3(0.25f, 0.5f, 0.4f);
    }

    // A bank: a cylinder tower with a floating, spinning coin.
    GameObject* bank = Prop(scene, "Bank", MeshKind::Cylinder, {3.8f, 1.0f, 3.5f}, {2.4f, 2.0f, 2.4f}, Hex(0xFFC857));
    // The tower is 2 high around y 1 and the cone 1.2 high around 2.6, so the cone's base meets
    // the tower's top at 2.0.
    Prop(scene, "Bank Roof", MeshKind::Cone, {3.8f, 2.6f, 3.5f}, {2.8f, 1.2f, 2.8f}, Hex(0xE9724C));
    GameObject* coin =
        Prop(scene, "Bank Coin", MeshKind::Coin, {3.8f, 4.0f, 3.5f}, {1.2f, 1.2f, 1.2f}, Hex(0xFFD23F), nullptr, 0.8f);
    // Coins lie flat by default, as the stacks below use them; the quarter turn about x stands
    // this one on its edge.
    coin->transform().SetEulerAngles({90, 0, 0});
    coin->AddComponent<TestSpinner>();
    (void)bank;

    // Buy pad with its price label.
    Prop(scene, "Buy Pad", MeshKind::Box, {3.5f, 0.03f, -3.0f}, {2.4f, 0.06f, 2.4f}, Hex(0x4FB0C6));
    GameObject* price = scene.CreateGameObject("Price");
    price->transform().SetPosition({3.5f, 0.9f, -3.0f});
    auto* priceText = price->AddComponent<TextMesh>();
    priceText->text = "$ 250";
    priceText->characterSize = 0.55f;

    // Coins ready to pick up: a grid of short stacks (instanced).
    const unsigned coinColors[] = {0xF7B32B, 0xC0C0C0, 0x8E7CC3};
    // Gives 15 stacks of 6 coins, 90 props in all, with layers 0.13 apart. The colour depends on x
    // and z alone, so a stack has one colour and direct neighbours differ.
    for (int x = 0; x < 5; ++x)
        for (int z = 0; z < 3; ++z)
            for (int h = 0; h < 6; ++h)
                Prop(scene, "Coin", MeshKind::Coin,
                     {-4.6f + static_cast<float>(x) * 0.9f, 0.06f + static_cast<float>(h) * 0.13f,
                      -3.6f + static_cast<float>(z) * 0.9f},
                     {0.7f, 1.0f, 0.7f}, Hex(coinColors[(x + z) % 3]), nullptr, 0.7f);

    // Room B: worker house and a few trees.
    Prop(scene, "House", MeshKind::Box, {-3, 1, 16}, {3, 2, 3}, Hex(0x9AD1D4));
    Prop(scene, "House Roof", MeshKind::Cone, {-3, 2.6f, 16}, {3.6f, 1.2f, 3.6f}, Hex(0xD65A67));
    for (int i = 0; i < 4; ++i) {
        // Splits the index into a two by two grid: tree 3 is column 1, row 1 and stands at x 5, z
        // 16.5.
        const int column = i % 2, row = i / 2;
        const float x = 3.0f + static_cast<float>(column) * 2.0f, z = 13.0f + static_cast<float>(row) * 3.5f;
        Prop(scene, "Trunk", MeshKind::Cylinder, {x, 0.4f, z}, {0.3f, 0.8f, 0.3f}, Hex(0x9C6B4E));
        Prop(scene, "Leaves", MeshKind::Sphere, {x, 1.4f, z}, {1.4f, 1.4f, 1.4f}, Hex(0x6BCB77));
    }
    GameObject* doorLabel = scene.CreateGameObject("Door Label");
    doorLabel->transform().SetPosition({0, 1.2f, 8});
    auto* doorText = doorLabel->AddComponent<TextMesh>();
    doorText->text = "等级 2";
    doorText->characterSize = 0.45f;
    doorText->color = Hex(0xFFF3B0);

    // The player: a capsule with a carried coin column.
    GameObject* player = Prop(scene, "Player", MeshKind::Capsule, {0, 1, -1}, {0.9f, 0.9f, 0.9f}, Hex(0x3D5A80));
    // Positive z is the character's front, the side that TestWalker turns towards the movement;
    // the carried coins therefore go to negative z. As children, they all move and turn with the
    // player.
    Prop(scene, "Visor", MeshKind::Box, {0, 0.45f, 0.38f}, {0.6f, 0.2f, 0.2f}, Hex(0xE0FBFC), &player->transform(),
         0.9f);
    // The column runs from local y -0.3 up to 0.68, below the counter at 1.9. The counter's text
    // is fixed, so its 8 has to be kept equal to this loop's count by hand.
    for (int h = 0; h < 8; ++h)
        Prop(scene, "Carried Coin", MeshKind::Coin, {0, -0.3f + static_cast<float>(h) * 0.14f, -0.75f},
             {0.6f, 1.0f, 0.6f}, Hex(0xF7B32B), &player->transform(), 0.7f);
    GameObject* counter = scene.CreateGameObject("Stack Counter", &player->transform());
    counter->transform().SetLocalPosition({0, 1.9f, -0.5f});
    auto* counterText = counter->AddComponent<TextMesh>();
    counterText->text = "8/20";
    counterText->characterSize = 0.4f;

    GameObject* sparkle = scene.CreateGameObject("Sparkles");
    // Sits between the roof's tip at 3.2 and the coin's centre at 4.0.
    sparkle->transform().SetPosition({3.8f, 3.5f, 3.5f});
    auto* fx = sparkle->AddComponent<ParticleEffect>();
    fx->loop = true;
    fx->emissionRate = 14;
    fx->startSpeed = 1.5f;
    fx->startSize = 0.25f;
    fx->gravity = glm::vec3(0, -1.0f, 0);
    fx->playOnAwake = true;

    // Camera rig: the brain on the main camera follows the live virtual camera.
    GameObject* camObj = scene.CreateGameObject("Main Camera");
    camObj->tag = "MainCamera";
    camObj->AddComponent<Camera>();
    camObj->AddComponent<CameraBrain>();
    GameObject* vcam = scene.CreateGameObject("Follow Camera");
    vcam->transform().SetEulerAngles({52, 0, 0});
    auto* vc = vcam->AddComponent<VirtualCamera>();
    vc->follow = player;
    // The offset of 13 up and 10 back looks down on the player at about 52.4 degrees, matching the
    // camera's tilt of 52. Change one without the other and the player drifts from the middle of
    // the view.
    vc->followOffset = glm::vec3(0, 13, -10.0f);

    // Canvas: top money bar, a panel with a button, and the joystick.
    GameObject* canvasObj = scene.CreateGameObject("Canvas");
    canvasObj->AddComponent<Canvas>();
    RectTransform* bar = Widget(scene, "Money Bar", &canvasObj->transform(), {0.5f, 1}, {0, -110}, {560, 120});
    bar->gameObject().AddComponent<Image>()->sprite = Sprite::Named("bar", SpriteShape::RoundedRectangle, 60);
    bar->gameObject().GetComponent<Image>()->color = Hex(0x1D3557, 0.82f);
    RectTransform* icon = Widget(scene, "Money Icon", &bar->transform(), {0, 0.5f}, {70, 0}, {84, 84});
    icon->gameObject().AddComponent<Image>()->sprite = Sprite::MakeIcon("dollar");
    icon->gameObject().GetComponent<Image>()->color = Hex(0x8BD17C);
    Label(scene, "Money", &bar->transform(), "12 500", 64, Hex(0xFFFFFF), {0.5f, 0.5f}, {40, 0}, {360, 100});

    RectTransform* panel = Widget(scene, "Upgrade Panel", &canvasObj->transform(), {0.5f, 0}, {0, 40}, {820, 330});
    auto* panelImg = panel->gameObject().AddComponent<Image>();
    panelImg->sprite = Sprite::Named("panel", SpriteShape::RoundedRectangle, 40);
    panelImg->color = Hex(0xFFFFFF, 0.92f);
    Label(scene, "Title", &panel->transform(), "速度: 2.5 (+0.5)", 52, Hex(0x1D3557), {0.5f, 1}, {0, -30}, {760, 80});
    RectTransform* fillBack = Widget(scene, "Fill Back", &panel->transform(), {0.5f, 1}, {0, -150}, {700, 36});
    fillBack->gameObject().AddComponent<Image>()->sprite = Sprite::Named("back", SpriteShape::RoundedRectangle, 18);
    fillBack->gameObject().GetComponent<Image>()->color = Hex(0xD8E2EC);
    // Same size and centre as its back, so the two coincide; the fill amount of 0.6 then shows 420
    // of the 700 units of width.
    RectTransform* fill = Widget(scene, "Fill", &fillBack->transform(), {0.5f, 0.5f}, {0, 0}, {700, 36});
    auto* fillImg = fill->gameObject().AddComponent<Image>();
    fillImg->sprite = Sprite::Named("fill", SpriteShape::RoundedRectangle, 18);
    fillImg->type = Image::Type::Filled;
    fillImg->fillAmount = 0.6f;
    fillImg->color = Hex(0x52B788);
    RectTransform* button = Widget(scene, "Hire Button", &panel->transform(), {0.5f, 0}, {0, 40}, {380, 110});
    auto* buttonImg = button->gameObject().AddComponent<Image>();
    buttonImg->sprite = Sprite::Named("button", SpriteShape::RoundedRectangle, 30);
    buttonImg->color = Hex(0xF4A261);
    auto* hire = button->gameObject().AddComponent<Button>();
    Text* hireText =
        Label(scene, "Label", &button->transform(), "雇佣  $ 100", 50, Hex(0xFFFFFF), {0.5f, 0.5f}, {0, 0}, {360, 100});
    hireText->bold = true;
    // The handler holds a Ref and not the raw pointer, so a click after the label is gone does
    // nothing.
    Ref<Text> hireRef(hireText);
    // The count outlives this function because the handler shares ownership of it, and a handler
    // that cannot change its own captures can still raise the number behind the pointer. The first
    // click writes x1, the second x2.
    auto hires = std::make_shared<int>(0);
    hire->onClick += [hireRef, hires] {
        if (Text* t = hireRef.Get()) t->text = fmt::format("雇佣  x{}", ++*hires);
    };

    GameObject* joy = scene.CreateGameObject("Joystick", &canvasObj->transform());
    auto* joystick = joy->AddComponent<FixedJoystick>();
    // Comes last because it needs both the player and the joystick to exist.
    player->AddComponent<TestWalker>()->joystick = joystick;
}
