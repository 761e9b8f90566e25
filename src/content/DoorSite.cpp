#include "content/DoorSite.h"
#include "content/Prop.h"
#include "content/ShatterOnPurchase.h"
#include "content/SiteFrame.h"
#include "content/WorldLayout.h"
#include "content/WorldParts.h"
#include "content/WorldResources.h"
#include "persistence/SavableEntity.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Random.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "screens/RewardPanel.h"
#include "platform/physics/BoxCollider.h"
#include "production/DestroyedObject.h"
#include "production/MeshDestroy.h"
#include "world/Chunk.h"
#include "world/Door.h"

namespace {

// The gate is cut once while the world is built, as a level editor would store its pieces, from
// a seed of its own: every run shows the same pieces and the game's random numbers are untouched.
void PrecutGate(GameObject& gate) {
    using Game::FreakObjects::DestroyedObject;
    using Game::FreakObjects::MeshDestroy;
    auto* cutter = gate.AddComponent<MeshDestroy>();
    cutter->meshFilter = gate.GetComponent<MeshRenderer>();
    cutter->cutCascades = 2;
    cutter->iterationCount = 2;
    cutter->mass = 40.0f;
    cutter->minVolume = 0.002f;
    // Planes through the middle of each part, so every cut splits it.
    cutter->planeOffset.valueX = cutter->planeOffset.valueY = cutter->planeOffset.valueZ = 0.8f;
    const Random::State game = Random::state();
    Random::InitState(1007);
    cutter->DestroyMeshAheadOfTime();
    Random::SetState(game);
    if (auto* blast = gate.GetComponent<DestroyedObject>()) {
        // From the near side, low down: the pieces fly into room 1 and up, away from the buyer.
        GameObject* centre = gate.scene().CreateGameObject("BlastCentre", &gate.transform());
        centre->transform().SetPosition(gate.transform().position() + glm::vec3(-1.2f, -0.6f, 0.0f));
        blast->explosionCenter = centre;
        blast->explosionForce = 8.0f;
        blast->upwardsModifier = 2.0f;
    }
}

}  // namespace

void BuildDoorSite(WorldParts& w, const SiteLayout& site, Chunk* room) {
    Scene& scene = w.scene;
    // The gate closes the gap in the wall until the door is bought.
    GameObject* gate = Prop(scene, "Gate", MeshKind::Box, site.position + glm::vec3(0, 1.0f, 0), {0.35f, 2.0f, 3.0f},
                            Hex(0x6D597A), &w.rooms[0]->transform());
    gate->AddComponent<BoxCollider>();
    gate->AddComponent<NavMeshObstacle>();
    for (int k = 0; k < 3; ++k)
        Prop(scene, "Bar", MeshKind::Box, {-0.6f, 0.1f, -0.33f + static_cast<float>(k) * 0.33f}, {0.5f, 0.05f, 0.05f},
             Hex(0xF9C74F), &gate->transform());
    PrecutGate(*gate);

    SiteFrame frame = SiteFrame::Create(scene, site, &room->transform());
    Transform* active = frame.activeLook();
    // The pad stands in room 0 before the wall; the arch frames the opening once bought.
    Prop(scene, "ArchLeft", MeshKind::Box, {0, 1.3f, -1.4f}, {0.6f, 2.6f, 0.6f}, Hex(0xF9C74F), active);
    Prop(scene, "ArchRight", MeshKind::Box, {0, 1.3f, 1.4f}, {0.6f, 2.6f, 0.6f}, Hex(0xF9C74F), active);
    Prop(scene, "ArchTop", MeshKind::Box, {0, 2.75f, 0}, {0.6f, 0.4f, 3.4f}, Hex(0xF9C74F), active);
    frame.BuildSpotLook({2.4f, 2.4f}, Hex(0xFFFFFF));
    SiteFrame::Pad pad = frame.BuildPad({-1.8f, 0, 0}, Hex(0x4FB0C6), "ROOM 2");

    Door* door = frame.root->AddComponent<Door>();
    door->ConfigIndex = site.configIndex;
    // Short by at most this share of the price, a video opens it.
    door->PercentToShowReward = 30.0f;
    door->_rewardPanel = w.doorOffer;
    frame.Finish(*door, site, pad, w.resources->Kind(0), 100);
    Ref<GameObject> g = gate;
    door->OnBuy.Subscribe([g] {
        if (GameObject* go = g.Get()) go->SetActive(false);
    });
    // Bought, the gate bursts into the room it opens.
    if (auto* pieces = gate->GetComponent<Game::FreakObjects::DestroyedObject>()) {
        auto* shatter = frame.root->AddComponent<ShatterOnPurchase>();
        shatter->building = door;
        shatter->breakable = pieces;
    }
    frame.root->SetActive(true);
    room->doors.push_back(door);

    door->SetUniqueID(WorldLayout::kBuildingRecordId);
    w.entities.push_back(Entity(*door, site.id));
}
