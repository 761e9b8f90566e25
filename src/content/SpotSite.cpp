/*
 * Builds a complete worker house or upgrade station on one site: its look, buy pad, building
 * component, and the links to its room and the save list. The site's kind picks the branch at each
 * step, and both branches meet in one Building pointer that the shared steps use. The frame's root
 * comes inactive from SiteFrame::Create and is switched on only after Finish has set the building
 * up.
 */
#include "content/SpotSite.h"
#include "content/Prop.h"
#include "content/SiteBuilding.h"
#include "content/UpgradeNaming.h"
#include "content/SiteFrame.h"
#include "content/Spinner.h"
#include "content/WorkerHouseSite.h"
#include "content/WorldLayout.h"
#include "content/WorldParts.h"
#include "content/WorldResources.h"
#include "persistence/SavableEntity.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "workers/SlaveHouse.h"
#include "platform/physics/BoxCollider.h"
#include "world/Chunk.h"
#include "world/PersonalUpgrade.h"
#include "world/PersonalUpgradeTrigger.h"

namespace {

void BuildHouseLook(Scene& scene, Transform* active, bool secondRoom) {
    Prop(scene, "House", MeshKind::Box, {0, 0.7f, 0.8f}, {2.4f, 1.4f, 1.9f}, secondRoom ? Hex(0xB5EAD7) : Hex(0x9AD1D4),
         active);
    Prop(scene, "Roof", MeshKind::Cone, {0, 1.85f, 0.8f}, {2.9f, 0.9f, 2.4f}, Hex(0xD65A67), active);
    // The house front lies at z = 0.8 - 1.9 / 2 = -0.15. The door is centred at -0.16 and 0.04
    // thick, so it reaches -0.18 and stands out from the wall instead of vanishing in it; the
    // windows use the same depth.
    Prop(scene, "HouseDoor", MeshKind::Box, {0, 0.45f, -0.16f}, {0.55f, 0.9f, 0.04f}, Hex(0x7F5539), active);
    for (int i = -1; i <= 1; i += 2)
        Prop(scene, "Window", MeshKind::Box, {static_cast<float>(i) * 0.75f, 0.85f, -0.16f}, {0.4f, 0.36f, 0.04f},
             Hex(0xFFF3B0), active, 0.6f, glm::vec3(0.4f, 0.35f, 0.15f));
    Prop(scene, "WorkerTray", MeshKind::Box, {0, 0.04f, -1.2f}, {2.2f, 0.08f, 0.9f}, Hex(0xECEFF1), active);
    // Same centre and size as the house box, so change both together. The tray in front lies
    // outside the block.
    Blocker(scene, "HouseBlock", {0, 0.7f, 0.8f}, {2.4f, 1.4f, 1.9f}, active);
}

void BuildStationLook(Scene& scene, Transform* active) {
    Prop(scene, "Plinth", MeshKind::Cylinder, {0, 0.2f, 0.6f}, {2.6f, 0.4f, 2.6f}, Hex(0x577590), active);
    GameObject* gear =
        Prop(scene, "Gear", MeshKind::Cylinder, {0, 1.6f, 0.6f}, {1.4f, 0.25f, 1.4f}, Hex(0x90BE6D), active, 0.6f);
    gear->AddComponent<Spinner>()->degreesPerSecond = 40.0f;
    Prop(scene, "Arrow", MeshKind::Cone, {0, 2.4f, 0.6f}, {0.7f, 0.8f, 0.7f}, Hex(0xF9C74F), active, 0.5f,
         glm::vec3(0.25f, 0.2f, 0));
    Prop(scene, "Shoe", MeshKind::Capsule, {0, 0.8f, 0.6f}, {0.5f, 0.4f, 0.9f}, Hex(0xF94144), active);
}

// Once bought, standing on the ring in front of the station fills the head bar and opens the
// decoration window; the player is turned to face the station while it is open.
PersonalUpgrade* BuildStation(Scene& scene, SiteFrame& frame) {
    auto* station = frame.root->AddComponent<PersonalUpgrade>();
    // The zone hangs under the active look while the component sits on the root, so the ring can
    // only be stepped on once that look is shown.
    GameObject* zone = scene.CreateGameObject("StationZone", frame.activeLook());
    zone->transform().SetLocalPosition({0, 1.0f, -1.0f});
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    // At z = -1.0 the box runs from -1.8 to -0.2, just wider than the 1.5 ring drawn on the floor.
    box->SetSize({1.6f, 2.0f, 1.6f});
    station->triggerModule = zone->AddComponent<PersonalUpgradeTrigger>();
    Prop(scene, "Ring", MeshKind::Cylinder, {0, 0.01f, -1.0f}, {1.5f, 0.01f, 1.5f}, Hex(0xF9C74F), frame.activeLook(),
         0.4f, glm::vec3(0.3f, 0.25f, 0.05f));
    // Raised 0.005 above the outer ring so the two discs do not share a surface and flicker; the
    // outer one shows as a rim.
    Prop(scene, "RingInner", MeshKind::Cylinder, {0, 0.015f, -1.0f}, {1.2f, 0.01f, 1.2f}, Hex(0x577590),
         frame.activeLook());
    GameObject* standAt = scene.CreateGameObject("PlayerPosition", frame.activeLook());
    standAt->transform().SetLocalPosition({0, 0, -1.0f});
    station->playerPosition = &standAt->transform();
    return station;
}

}  // namespace

void BuildSpotSite(WorldParts& w, const SiteLayout& site, Chunk* room) {
    SiteFrame frame = SiteFrame::Create(w.scene, site, &room->transform());
    const bool house = site.kind == SiteKind::WorkerHouse;
    if (house) BuildHouseLook(w.scene, frame.activeLook(), site.room > 0);
    else BuildStationLook(w.scene, frame.activeLook());
    frame.BuildSpotLook({3.8f, 3.8f}, Hex(0xFFFFFF));
    SiteFrame::Pad pad = frame.BuildPad({0, 0, -1.0f}, Hex(0x4FB0C6), house ? "WORKERS" : "UPGRADE");

    // The house is also kept under its own type, because its child entities need it later; for a
    // station `workers` stays null.
    Building* b = nullptr;
    SlaveHouse* workers = nullptr;
    if (house) {
        workers = WorkerHouseSite::Build(w.scene, frame.root, site, *w.resources);
        b = workers;
    } else {
        b = BuildStation(w.scene, frame);
        b->AnalyticsSettings._analyticsRoomId = RoomOf(site).analyticsId;
    }
    if (workers) workers->AnalyticsSettings._analyticsRoomId = RoomOf(site).analyticsId;
    frame.Finish(*b, site, pad, w.resources->Kind(0), 100);
    // Only the house gets this pad; the station's own ring does that job.
    if (house) b->upgradeTrigger = frame.BuildUpgradePad(SiteFrame::WallSide(site), -1.2f);
    frame.root->SetActive(true);
    if (house) room->slaveHouses.push_back(b);
    else room->personalUpgrade = b;

    // The building takes a fixed record id, the same for each spot site; the site's own id goes to
    // the entity.
    b->SetUniqueID(WorldLayout::kBuildingRecordId);
    SavableEntity* entity = Entity(*b, site.id);
    if (workers) entity->ChildEntities = WorkerHouseSite::Entities(*workers);
    w.entities.push_back(entity);
}
