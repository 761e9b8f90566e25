/*
 * Builds one farm from its layout entry: the bought look, the purchase pad, the storage tray, the
 * generators that fill it, the boost pad and the save records. The storage is made before the
 * generators because each of them is given a pointer to it. Goods are of the site's own kind,
 * while purchase and upgrades are paid in dollars. The farm component ties the parts together, and
 * the root is activated only after all of them are wired. Last, the farm joins its room and its
 * record joins the world's list.
 */
#include "content/FarmSite.h"
#include <string>
#include "content/Prop.h"
#include "content/SiteFrame.h"
#include "content/UpgradeNaming.h"
#include "content/WorldLayout.h"
#include "content/WorldParts.h"
#include "content/WorldResources.h"
#include "persistence/SavableEntity.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/TextMesh.h"
#include "platform/physics/BoxCollider.h"
#include "production/Farm.h"
#include "production/GenerateResourceModule.h"
#include "production/OfflineResourceGenerator.h"
#include "production/Storage.h"
#include "production/SupercoinGenerator.h"
#include "world/BuyTrigger.h"
#include "world/Chunk.h"

namespace {

// Kinds 1 to 3 have their own colour; 0 and any other number fall back to green. KindTicker splits
// the numbers in the same way, so a new kind needs a case in both.
glm::vec4 KindColour(int number) {
    switch (number) {
        case 1: return Hex(0xF7A823);
        case 2: return Hex(0x8590ED);
        case 3: return Hex(0xDBC773);
        default: return Hex(0x5DBB63);
    }
}

const char* KindTicker(int number) {
    switch (number) {
        case 1: return "BTC";
        case 2: return "ETH";
        case 3: return "DOGE";
        default: return "$";
    }
}

}  // namespace

void BuildFarmSite(WorldParts& w, const SiteLayout& site, Chunk* room) {
    Scene& scene = w.scene;
    Resource* dollars = w.resources->Kind(0);
    Resource* kind = w.resources->Kind(site.kindNumber);
    const glm::vec4 accent = KindColour(site.kindNumber);
    SiteFrame frame = SiteFrame::Create(scene, site, &room->transform());
    Transform* active = frame.activeLook();

    // Bought look: a row of mining racks with glowing screens, a roof light and the tray in front.
    Prop(scene, "Base", MeshKind::Box, {0, 0.05f, 0.9f}, {3.8f, 0.1f, 1.6f}, Hex(0x5A6170), active);
    for (int i = 0; i < 3; ++i) {
        // Centres the three racks on the site at x = -1.2, 0 and 1.2. Each is 1.0 wide, which
        // leaves gaps of 0.2.
        const float x = (static_cast<float>(i) - 1.0f) * 1.2f;
        GameObject* rig =
            Prop(scene, "Rack", MeshKind::Box, {x, 0.85f, 1.0f}, {1.0f, 1.5f, 1.0f}, Hex(0x34495E), active, 0.3f);
        // The strips are children of the rack, so their positions are in its local space: z =
        // -0.51 lies just outside the front face at -0.5, which keeps them from being buried in
        // the box.
        for (int k = 0; k < 3; ++k)
            Prop(scene, "Miner", MeshKind::Box, {0, -0.3f + static_cast<float>(k) * 0.3f, -0.51f}, {0.8f, 0.12f, 0.02f},
                 accent, &rig->transform(), 0.5f, glm::vec3(accent) * 0.5f);
        Prop(scene, "Fan", MeshKind::Cylinder, {0, 0.52f, 0}, {0.5f, 0.04f, 0.5f}, Hex(0xB0BEC5), &rig->transform());
    }
    Prop(scene, "Lamp", MeshKind::Sphere, {0, 1.95f, 1.0f}, {0.3f, 0.3f, 0.3f}, Hex(0xFFF6D5), active, 0.9f,
         glm::vec3(0.9f, 0.85f, 0.6f));
    Prop(scene, "Tray", MeshKind::Box, {0, 0.04f, -1.0f}, {2.6f, 0.08f, 1.8f}, Hex(0xECEFF1), active, 0.3f);
    Prop(scene, "TrayEdge", MeshKind::Box, {0, 0.12f, -1.9f}, {2.6f, 0.16f, 0.08f}, accent, active);
    GameObject* sign = scene.CreateGameObject("Sign", active);
    sign->transform().SetLocalPosition({0, 2.3f, 1.0f});
    auto* signText = sign->AddComponent<TextMesh>();
    signText->text = KindTicker(site.kindNumber);
    signText->characterSize = 0.55f;
    signText->color = accent;
    // One box closes off the whole row, gaps included, up to the racks' top at 1.6. It hangs under
    // the bought look, so it goes on and off together with the racks.
    Blocker(scene, "RackBlock", {0, 0.8f, 1.0f}, {3.7f, 1.6f, 1.2f}, active);

    // Before purchase: the outline and the pad with the price.
    frame.BuildSpotLook({3.9f, 3.8f}, accent);
    // The caption is made from the ticker, so kind 1 reads "BTC FARM".
    SiteFrame::Pad pad =
        frame.BuildPad({0, 0, -0.6f}, Hex(0x4FB0C6), std::string(KindTicker(site.kindNumber)) + " FARM");

    Farm* farm = frame.root->AddComponent<Farm>();
    farm->_configIndex = site.configIndex;
    frame.Finish(*farm, site, pad, dollars, 50);
    farm->upgradeTrigger = frame.BuildUpgradePad(SiteFrame::WallSide(site), -1.0f);

    // The storage tray (its box is where the player stands to collect).
    GameObject* sgo = scene.CreateGameObject("Storage", &frame.root->transform());
    sgo->tag = "Storage";
    // The object stays inactive while its component is being filled in, so it is never active half
    // set up. The generators below follow the same pattern.
    sgo->SetActive(false);
    // The grid's first layer lies on the tray; further layers pile up one coin thickness each.
    sgo->transform().SetLocalPosition({0, 0.13f, -1.0f});
    auto* zone = sgo->AddComponent<BoxCollider>();
    zone->SetIsTrigger(true);
    // Same footprint as the visible tray, 2.6 by 1.8, so standing on the tray is standing in the
    // zone. It is a trigger and does not stop the player.
    zone->SetSize({2.6f, 2.0f, 1.8f});
    Storage* storage = sgo->AddComponent<Storage>();
    storage->countRowsStorage = 4;
    storage->countColumnsStorage = 2;
    storage->sizeStorage = {2.2f, 0.34f, 1.4f};
    storage->spaceY = 0.17f;
    // Four rows of two columns make 8 places in a layer, so a capacity of 12 fills one layer and
    // half of the next. A step of 4 is another half layer.
    storage->UpgradeSettings.StartCapacity = 12;
    storage->UpgradeSettings.UpgradeStatValueStep = 4;
    storage->storedItemLayer = WorldLayout::kStoredItemLayer;
    storage->UpgradeSettings.StartPrice = 60;
    // The price is in dollars whatever the farm produces; the generator below is set the same way.
    storage->SetUpgradeResource(dollars);
    sgo->SetActive(true);

    GameObject* mgo = scene.CreateGameObject("Generator", &frame.root->transform());
    mgo->SetActive(false);
    mgo->transform().SetLocalPosition({0, 1.8f, 0.6f});
    auto* module = mgo->AddComponent<GenerateResourceModule>();
    module->resource = kind;
    module->storage = storage;
    module->spawnPosition = &mgo->transform();
    module->UpgradeSettings.StartTime = 3.0f;
    module->UpgradeSettings.UpgradeStatValueStep = 0.08f;
    module->UpgradeSettings.StartPrice = 80;
    module->SetUpgradeResource(dollars);
    mgo->SetActive(true);

    GameObject* ogo = scene.CreateGameObject("OfflineGenerator", &frame.root->transform());
    ogo->SetActive(false);
    ogo->transform().SetLocalPosition({0, 1.8f, 0.6f});
    auto* offline = ogo->AddComponent<OfflineResourceGenerator>();
    offline->resource = kind;
    offline->storage = storage;
    offline->spawnPosition = &ogo->transform();
    // The same start time as the live generator's, but written separately: a change to one has to
    // be repeated here to keep the two equal.
    offline->UpgradeSettings.StartTime = 3.0f;
    ogo->SetActive(true);

    // The special coin: the player standing on the tray is in the farm's zone, and a coin lands
    // on the tray beside the produced ones.
    GameObject* cgo = scene.CreateGameObject("SupercoinGenerator", &frame.root->transform());
    cgo->SetActive(false);
    cgo->transform().SetLocalPosition({0, 1.8f, 0.6f});
    // The zone hangs under the bought look and not under the generator, so it can only be entered
    // while that look is active.
    GameObject* coinZone = scene.CreateGameObject("SupercoinZone", active);
    coinZone->transform().SetLocalPosition({0, 1.0f, -1.0f});
    auto* coinZoneBox = coinZone->AddComponent<BoxCollider>();
    coinZoneBox->SetIsTrigger(true);
    coinZoneBox->SetSize({2.6f, 2.0f, 1.8f});
    auto* coins = cgo->AddComponent<SupercoinGenerator>();
    coins->resource = w.resources->Kind(4);
    coins->storage = storage;
    coins->spawnPosition = &cgo->transform();
    // Both ranges stay inside the tray's half sizes of 1.3 and 0.9, which leaves a margin at the
    // edges.
    coins->XSpawnPosRange = {-0.8f, 0.8f};
    coins->ZSpawnPosRange = {-0.5f, 0.5f};
    coins->Trigger = coinZone->AddComponent<BuyTrigger>();
    cgo->SetActive(true);
    farm->_supercoinGenerator = coins;

    farm->_storage = storage;
    farm->generateResourceModules = {module};
    farm->offlineResourceGenerator = offline;
    farm->UpgradableObjects = {module, storage};
    const std::string roomId = RoomOf(site).analyticsId;
    // The room's id is part of the farm's, so farms with the same name in different rooms stay
    // apart. The miner and the storage add their own suffix to it.
    const std::string farmId = Lower(site.name) + "_" + roomId;
    Name(*farm, farmId, "farm", "purchase", roomId, "矿场", accent, "coin");
    Name(*module, farmId + "_miner", "generator", "power", roomId, std::string(KindTicker(site.kindNumber)) + " 矿机",
         accent, KindTicker(site.kindNumber));
    Name(*storage, farmId + "_storage", "storage", "capacity", roomId, "托盘容量", Hex(0x90BE6D), "storage");

    // The mining boost's pad, out in the aisle: shown only while a boost is offered.
    GameObject* boostPad =
        Prop(scene, "BoostPad", MeshKind::Cylinder, {-SiteFrame::WallSide(site) * 1.9f, 0.03f, -1.0f},
             {1.0f, 0.06f, 1.0f}, Hex(0xB388FF), &frame.root->transform(), 0.5f, glm::vec3(0.2f, 0.1f, 0.4f));
    auto* boostZone = boostPad->AddComponent<BoxCollider>();
    boostZone->SetIsTrigger(true);
    // The size is local to a pad only 0.06 high, so 25 comes to 1.5 in height. The label's 18
    // works the same way and comes to about 1.08.
    boostZone->SetSize({1.0f, 25.0f, 1.0f});
    GameObject* boostLabel = scene.CreateGameObject("Label", &boostPad->transform());
    boostLabel->transform().SetLocalPosition({0, 18.0f, 0});
    auto* boostText = boostLabel->AddComponent<TextMesh>();
    boostText->text = "BOOST";
    boostText->characterSize = 0.4f;
    boostText->color = Hex(0xE0D4FF);
    farm->BoostTrigger = boostPad->AddComponent<BuyTrigger>();
    boostPad->SetActive(false);
    // Activation comes after every pointer above is set, so nothing under the root runs with a
    // part of the farm still unset.
    frame.root->SetActive(true);
    room->farms.push_back(farm);

    farm->SetUniqueID(WorldLayout::kFarmRecordId);
    storage->SetUniqueID(WorldLayout::kFarmRecordId);
    module->SetUniqueID(WorldLayout::kFarmRecordId);
    offline->SetUniqueID(WorldLayout::kFarmRecordId);
    // The farm's record carries the site's id, while the three child records use constants that
    // are the same for each farm, so they are told apart only through their parent. Only the
    // parent goes into the world's list. The special coin's generator gets no record here.
    SavableEntity* entity = Entity(*farm, site.id);
    entity->ChildEntities = {Entity(*storage, WorldLayout::kFarmStorageRecordId),
                             Entity(*module, WorldLayout::kFarmProducerRecordId),
                             Entity(*offline, WorldLayout::kFarmOfflineRecordId)};
    w.entities.push_back(entity);
}
