/*
 * Builds a small scene in code for scenarios to act on: a joystick that moves a player, a panel
 * with open and close buttons, a click counter and two named places. The constructor makes the
 * scene current and wires the buttons to the host's own state. Scenario dumps then read that state
 * back, so a test can check what its input did. The button handlers and the dump section hold a
 * pointer to the host, which must therefore outlive their use.
 */
#include "app/TestScenarioHost.h"
#include <glm/glm.hpp>
#include "app/ScenarioDump.h"
#include "platform/Animation.h"
#include "platform/Time.h"
#include "platform/input/FixedJoystick.h"
#include "platform/input/Input.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiClipAnimation.h"
#include "screens/PanelBase.h"
#include "services/AnimationPlayer.h"

namespace {

// Walks the object over the floor at full speed in the joystick's direction, as the player does.
class TestWalker : public Component {
public:
    Ref<FixedJoystick> joystick;
    float speed = TestScenarioHost::kWalkSpeed;

    // Only the direction of the stick matters: (0.3, 0.4) becomes (0.6, 0.8), so a half push walks
    // as fast as a full one. The stick's y moves the object along z, and its height stays as it
    // is.
    void FixedUpdate() override {
        FixedJoystick* j = joystick.Get();
        if (!j) return;
        glm::vec2 d = j->Direction();
        // A stick at rest has no direction, and normalizing a zero vector would divide by zero and
        // put NaN into the position.
        if (glm::dot(d, d) < 1e-10f) return;
        d = glm::normalize(d);
        transform().Translate(glm::vec3(d.x, 0, d.y) * speed * Time::fixedDeltaTime());
    }
};

// Makes an object with a RectTransform placed by one anchor point; callers add what it should
// show.
GameObject* Widget(Scene& scene, const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                   glm::vec2 size) {
    GameObject* go = scene.CreateGameObject(name, parent);
    go->AddComponent<RectTransform>()->SetAnchorPoint(anchor, pos, size);
    return go;
}

// Buttons have one fixed size and sit relative to the middle of their parent. The text is a child
// named "Label", and the constructor finds the counter's text by that name.
GameObject* MakeButton(Scene& scene, const std::string& name, Transform* parent, glm::vec2 pos,
                       const std::string& label) {
    GameObject* go = Widget(scene, name, parent, {0.5f, 0.5f}, pos, {480, 140});
    Image* img = go->AddComponent<Image>();
    img->color = {0.2f, 0.6f, 0.95f, 1};
    img->sprite = Sprite::Named("button", SpriteShape::RoundedRectangle, 30);
    go->AddComponent<Button>();
    GameObject* text = scene.CreateGameObject("Label", &go->transform());
    text->AddComponent<RectTransform>()->StretchToParent();
    Text* t = text->AddComponent<Text>();
    t->text = label;
    t->fontSize = 56;
    return go;
}

}  // namespace

TestScenarioHost::TestScenarioHost() : SceneScenarioHost(ownedScene) {
    Scene& world = ownedScene;
    // Done before anything is created, so code that asks for the current scene while the objects
    // are built gets this one.
    Scene::SetCurrent(&world);

    GameObject* canvasObj = world.CreateGameObject("Canvas");
    canvasObj->AddComponent<Canvas>();
    canvasObj->AddComponent<RectTransform>();
    Transform* canvas = &canvasObj->transform();

    GameObject* stick = Widget(world, "Joystick", canvas, {0.5f, 0}, {0, 200}, {320, 320});
    FixedJoystick* joystick = stick->AddComponent<FixedJoystick>();

    GameObject* open = MakeButton(world, "OpenButton", canvas, {0, 700}, "Open");

    GameObject* panelObj = world.CreateGameObject("TestPanel", canvas);
    panelObj->AddComponent<RectTransform>()->StretchToParent();
    Animation* anim = panelObj->AddComponent<Animation>();
    // The clip names tie four things together: the clips here, the two players below and the poses
    // of the visual. A name changed in one place has to change in all of them. The different
    // lengths, 0.25 and 0.5 seconds, let a test tell showing from hiding.
    anim->AddClip("Show", 0.25f);
    anim->AddClip("Hide", 0.5f);
    PanelBase* panel = panelObj->AddComponent<PanelBase>();
    auto* showAnim = panelObj->AddComponent<AnimationPlayer>();
    showAnim->animation = anim;
    showAnim->name = "Show";
    auto* hideAnim = panelObj->AddComponent<AnimationPlayer>();
    hideAnim->animation = anim;
    hideAnim->name = "Hide";
    panel->ShowAnimations.push_back(showAnim);
    panel->HideAnimations.push_back(hideAnim);
    _panel = panel;

    // What can be seen hangs under a child of the panel, so it can be switched off while the panel
    // object with its components stays active.
    GameObject* visual = Widget(world, "Visual", &panelObj->transform(), {0.5f, 0.5f}, {0, 0}, {900, 1100});
    Image* bg = visual->AddComponent<Image>();
    bg->color = {1, 1, 1, 0.95f};
    bg->sprite = Sprite::Named("panel", SpriteShape::RoundedRectangle, 40);
    panel->Visual = visual;
    auto* look = panelObj->AddComponent<UiClipAnimation>();
    look->animation = anim;
    look->target = visual;
    look->poses = {UiClipAnimation::PopIn("Show"), UiClipAnimation::PopOut("Hide")};
    GameObject* title = Widget(world, "Title", &visual->transform(), {0.5f, 1}, {0, -120}, {800, 120});
    title->AddComponent<Text>()->text = "Test panel";
    GameObject* count = MakeButton(world, "CountButton", &visual->transform(), {0, 100}, "0");
    GameObject* close = MakeButton(world, "CloseButton", &visual->transform(), {0, -250}, "Close");
    // Looked up once and kept, so a click can update the text without searching the scene.
    _counterLabel = count->transform().Find("Label")->gameObject().GetComponent<Text>();
    // The panel starts closed; this comes last, after its whole content has been built.
    visual->SetActive(false);

    // The handlers go through references that are checked at each click, so a click after the
    // panel or label is gone does nothing to it.
    open->GetComponent<Button>()->onClick += [this] {
        if (PanelBase* p = _panel.Get()) p->Show();
    };
    close->GetComponent<Button>()->onClick += [this] {
        if (PanelBase* p = _panel.Get()) p->Hide();
    };
    count->GetComponent<Button>()->onClick += [this] {
        ++_clicks;
        if (Text* t = _counterLabel.Get()) t->text = std::to_string(_clicks);
    };

    GameObject* player = world.CreateGameObject("Player");
    // The walker reads the joystick made above; without one it would stand still.
    player->tag = "Player";
    player->AddComponent<TestWalker>()->joystick = joystick;
    // Two places for scenarios to aim at: one about 7.2 units from the origin (the root of 4² +
    // 6²), the other 1000 units out along x.
    world.CreateGameObject("Pad")->transform().SetPosition({4, 0, 6});
    world.CreateGameObject("Far Away")->transform().SetPosition({1000, 0, 0});
}

// This body runs before the host's own members are destroyed, so running tweens end while the
// objects they may move still exist. The current scene is cleared only if it is still this one,
// which leaves a scene set by someone else alone.
TestScenarioHost::~TestScenarioHost() {
    TweenEngine::KillAll();
    if (Scene::Current() == &ownedScene) Scene::SetCurrent(nullptr);
}

// The section is computed afresh for each dump, so it shows the state at that moment. The player
// and joystick entries are left out when there is no such object, so a reader must not count on
// them.
void TestScenarioHost::RegisterDumpSections() {
    ScenarioDump::AddSection("test", [this] {
        nlohmann::json j;
        j["clicks"] = _clicks;
        j["nextAd"] = ScenarioAdAnswerName(nextAdAnswer());
        j["paused"] = _paused;
        j["idleSeconds"] = _idleSeconds;
        if (auto p = PlayerPosition()) j["player"] = {p->x, p->y, p->z};
        if (FixedJoystick* js = joystick()) j["joystickHeld"] = js->IsHeld();
        return j;
    });
}
