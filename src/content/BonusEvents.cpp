/*
 * Adds the bonus events to a world whose rooms and farms already stand. Build makes the panels
 * first, because the farms' generators take the special coin panel as their RewardScreen, then
 * creates one scene object per controller and returns the three pointers. The power cut also gets
 * a save entity, which joins the saving manager's list. With at least one room, its scenery goes
 * under the first: BuildScenery creates sparks, fires and fireman hidden, and a Timeline held by
 * the Electricity component switches them on in turn.
 */
#include "content/BonusEvents.h"
#include <string>
#include "content/CanvasScreens.h"
#include "content/Prop.h"
#include "content/WorldResources.h"
#include "content/WorldLayout.h"
#include "content/WorldParts.h"
#include "events/AnimatorExtinguisher.h"
#include "events/Electricity.h"
#include "events/ElectricityShutDownController.h"
#include "events/FireController.h"
#include "persistence/SavableEntity.h"
#include "persistence/SavingManager.h"
#include "platform/Animation.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/ParticleEffect.h"
#include "platform/Scene.h"
#include "platform/Timeline.h"
#include "platform/Transform.h"
#include "platform/VirtualCamera.h"
#include "platform/physics/BoxCollider.h"
#include "production/BoostsController.h"
#include "production/Farm.h"
#include "production/SupercoinGenerator.h"
#include "production/SupercoinsGeneratorsController.h"
#include "screens/MoneyRewardPanel.h"
#include "world/Chunk.h"

namespace {

// Against the back wall of the first room, between the last farm and the upgrade station.
constexpr glm::vec3 kBoxAt{0.0f, 0.0f, 8.55f};
// BuildScenery centres the row by subtracting a fixed 1.0 from the index, which suits three fires.
// With another count, change that offset and the length of the fireman's walk as well.
constexpr int kFires = 3;

// The effect is a child of the fire object, so hiding the fire hides its flames too.
ParticleEffect* Flames(Scene& scene, Transform* parent) {
    GameObject* go = scene.CreateGameObject("Flames", parent);
    go->transform().SetLocalPosition({0, 0.25f, 0});
    auto* fx = go->AddComponent<ParticleEffect>();
    fx->loop = true;
    fx->playOnAwake = true;
    fx->emissionRate = 24;
    fx->startLifetime = 0.7f;
    fx->startSpeed = 1.4f;
    fx->startSize = 0.32f;
    fx->startColor = {1.0f, 0.75f, 0.2f, 1.0f};
    // Alpha falls from 1 to 0 over a particle's life, so flames fade out instead of vanishing at
    // full colour.
    fx->endColor = {0.9f, 0.15f, 0.05f, 0.0f};
    return fx;
}

// Everything hangs from one root at kBoxAt, so the positions below are relative to the box.
// Negative z leads away from the wall into the room.
void BuildScenery(Scene& scene, Transform* room) {
    GameObject* root = scene.CreateGameObject("Electricity", room);
    root->transform().SetLocalPosition(kBoxAt);
    // The fuse box on the wall.
    GameObject* box = Prop(scene, "FuseBox", MeshKind::Box, {0, 1.3f, 0.1f}, {1.1f, 1.4f, 0.3f}, Hex(0x8D99AE),
                           &root->transform(), 0.4f);
    Prop(scene, "Door", MeshKind::Box, {0, 0, -0.52f}, {0.86f, 0.84f, 0.05f}, Hex(0xEDF2F4), &box->transform(), 0.5f);
    Prop(scene, "Sign", MeshKind::Box, {0, 0.2f, -0.56f}, {0.3f, 0.3f, 0.02f}, Hex(0xFFD60A), &box->transform(), 0.6f,
         glm::vec3(0.4f, 0.34f, 0.0f));
    GameObject* sparks = scene.CreateGameObject("Sparks", &box->transform());
    sparks->transform().SetLocalPosition({0, 0.55f, -0.6f});
    auto* fx = sparks->AddComponent<ParticleEffect>();
    fx->loop = true;
    fx->playOnAwake = true;
    fx->emissionRate = 30;
    fx->startLifetime = 0.4f;
    fx->startSpeed = 2.5f;
    fx->startSize = 0.12f;
    fx->startColor = {0.8f, 0.95f, 1.0f, 1.0f};
    fx->endColor = {0.3f, 0.6f, 1.0f, 0.0f};
    // Hidden from the start; the timeline's first entry shows the sparks at time 0.
    sparks->SetActive(false);

    auto* electricity = root->AddComponent<Electricity>();
    auto* anim = box->AddComponent<Animation>();
    anim->AddClip("Spark", 1.2f);
    electricity->electriityAnim = anim;

    // The fires in front of the box; each goes out 1.5 s after the extinguisher touches it.
    std::vector<GameObject*> fires;
    // i = 0, 1, 2 gives x = -1.3, 0 and 1.3, a row centred on the box.
    for (int i = 0; i < kFires; ++i) {
        GameObject* fire = scene.CreateGameObject("Fire" + std::to_string(i), &root->transform());
        fire->transform().SetLocalPosition({(static_cast<float>(i) - 1.0f) * 1.3f, 0, -0.9f});
        Prop(scene, "Embers", MeshKind::Cone, {0, 0.35f, 0}, {0.6f, 0.7f, 0.6f}, Hex(0xFF7B00), &fire->transform(),
             0.3f, glm::vec3(0.8f, 0.35f, 0.0f));
        Flames(scene, &fire->transform());
        auto* zone = fire->AddComponent<BoxCollider>();
        zone->SetIsTrigger(true);
        zone->SetSize({0.8f, 1.2f, 0.8f});
        auto* fireAnim = fire->AddComponent<Animation>();
        // This clip length is the 1.5 s a fire takes to go out.
        fireAnim->AddClip("Die", 1.5f);
        fires.push_back(fire);
    }
    // A second pass is needed because each controller receives the list of all fires, its own
    // included, and that list is complete only once the first loop has ended.
    for (GameObject* fire : fires) {
        auto* controller = fire->AddComponent<FireController>();
        controller->fireAnimation = fire->GetComponent<Animation>();
        controller->foreObjects = fires;
        fire->SetActive(false);
    }

    // The fireman with the extinguisher: he sweeps along the fires while the timeline plays.
    GameObject* fireman = scene.CreateGameObject("Fireman", &root->transform());
    fireman->transform().SetLocalPosition({-2.6f, 0, -1.6f});
    Prop(scene, "Body", MeshKind::Capsule, {0, 0.8f, 0}, {0.5f, 0.8f, 0.5f}, Hex(0xD62828), &fireman->transform());
    Prop(scene, "Helmet", MeshKind::Sphere, {0, 1.55f, 0}, {0.42f, 0.3f, 0.42f}, Hex(0xFCBF49), &fireman->transform(),
         0.6f);
    auto* animator = fireman->AddComponent<Animator>();
    auto* pose = fireman->AddComponent<AnimatorExtinguisher>();
    pose->myPlayerAnimator = animator;
    auto* reach = fireman->AddComponent<BoxCollider>();
    reach->SetIsTrigger(true);
    reach->SetSize({0.8f, 1.8f, 0.8f});
    GameObject* extinguisher = Prop(scene, "Extinguisher", MeshKind::Cylinder, {0.15f, 0.7f, 0.45f},
                                    {0.22f, 0.5f, 0.22f}, Hex(0xE63946), &fireman->transform(), 0.5f);
    // Tag and spray collider sit on the extinguisher, not on the fireman, whose own trigger stays
    // untagged. Hiding this object therefore takes the spray away while he remains visible.
    extinguisher->tag = "Extinguisher";
    auto* spray = extinguisher->AddComponent<BoxCollider>();
    spray->SetIsTrigger(true);
    spray->SetSize({2.0f, 2.0f, 3.0f});
    extinguisher->SetActive(false);
    fireman->SetActive(false);

    // Keypad 2: the power goes, the fires start, the fireman walks past them and puts them out.
    auto* timeline = root->AddComponent<Timeline>();
    timeline->activations.push_back({sparks, 0.0f, 3.0f});
    // The start times come out as 0.5, 0.8 and 1.1, so the fires catch one after another,
    // beginning at the lowest x.
    for (std::size_t i = 0; i < fires.size(); ++i)
        timeline->activations.push_back({fires[i], 0.5f + 0.3f * static_cast<float>(i), 11.0f});
    timeline->activations.push_back({fireman, 1.5f, 10.5f});
    // Appears at 3.0, the moment the walk below begins; before that the fireman stands there
    // without it.
    timeline->activations.push_back({extinguisher, 3.0f, 9.0f});
    // Repeats the fireman's local position as an offset from the root, so change both together.
    // The offset is added without rotation and fits only while the root is not turned. The walk
    // runs from x = -2.6 to 2.6 relative to the box, past the fires at -1.3, 0 and 1.3.
    const glm::vec3 from = root->transform().position() + glm::vec3(-2.6f, 0, -1.6f);
    timeline->moves.push_back({fireman, 3.0f, 5.0f, from, from + glm::vec3(5.2f, 0, 0)});
    electricity->electricityTimeline = timeline;
}

}  // namespace

// Call it once the farms are in their rooms: the loop below reaches just the farms present at that
// moment.
BonusEvents BonusEventSites::Build(WorldParts& w, Transform* canvas, CanvasController& canvasController,
                                   SavingManager& saving) {
    Scene& scene = w.scene;
    BonusEvents out;
    const BonusPanels panels = BuildBonusPanels(scene, canvas, canvasController, w.resources->Kind(0));
    MoneyRewardPanel* superCoinPanel = panels.superCoin;
    // An empty farm slot or a farm without a generator is skipped. The generators share one panel.
    for (Chunk* room : w.rooms)
        for (Farm* farm : room->farms)
            if (SupercoinGenerator* g = farm ? farm->SupercoinGenerator() : nullptr) g->RewardScreen = superCoinPanel;
    out.superCoins =
        scene.CreateGameObject("SupercoinsGeneratorsController")->AddComponent<SupercoinsGeneratorsController>();
    out.boosts = scene.CreateGameObject("BoostsController")->AddComponent<BoostsController>();

    GameObject* go = scene.CreateGameObject("ElectricityShutDownController");
    auto* entity = go->AddComponent<SavableEntity>();
    // The entity and the controller's record carry separate ids; both identify saved data, so
    // changing either breaks the link to existing saves.
    entity->_uniqueID = WorldLayout::kElectricityEntityId;
    out.powerCut = go->AddComponent<ElectricityShutDownController>();
    out.powerCut->_uniqueID = WorldLayout::kElectricityRecordId;
    saving.SavableEntities.push_back(entity);

    // Without rooms the controller and its save entity still exist, but there is no scenery and
    // VirtualCamera keeps its default.
    if (!w.rooms.empty()) {
        BuildScenery(scene, &w.rooms.front()->transform());
        // While the panel is up the camera looks at the fuse box from the room's middle.
        GameObject* camGo = scene.CreateGameObject("ElectricityCamera", &w.rooms.front()->transform());
        // In room coordinates this is (0, 10, -3.95), since 8.55 - 12.5 = -3.95.
        camGo->transform().SetLocalPosition(kBoxAt + glm::vec3(0, 10.0f, -12.5f));
        camGo->transform().SetLocalEulerAngles({55, 0, 0});
        auto* camera = camGo->AddComponent<VirtualCamera>();
        camera->Priority = 20;
        // Built disabled, so creating the camera does not take the view away from the one in use.
        camera->SetEnabled(false);
        out.powerCut->VirtualCamera = camera;
    }
    return out;
}
