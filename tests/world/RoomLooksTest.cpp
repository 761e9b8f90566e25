// Room looks: each level's materials on the room's renderers (bought or loaded), their prices from the
// settings, the colour records, and the zone that swaps materials while the player stands in it.
#include <map>
#include <gtest/gtest.h>
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "production/ProductionTestKit.h"
#include "upgrades/IUpgradePayer.h"
#include "upgrades/ProjectGameSettings.h"
#include "world/ChangeMaterialTrigger.h"
#include "world/Chunk.h"
#include "world/ColorizeObject.h"
#include "world/FloorVisual.h"
#include "world/PropsVisual.h"
#include "world/WallsVisual.h"

namespace {

// A payer with a plain count per resource, enough to drive Upgrade without a player or a scene
// object.
class Wallet : public IUpgradePayer {
public:
    std::map<Resource*, int> counts;
    int GetCount(Resource* kind) const override {
        // Uses find because the method is const and operator[] would insert; a resource that was
        // never added counts as 0.
        auto it = counts.find(kind);
        return it == counts.end() ? 0 : it->second;
    }
    IStackable* SpendMoney(Resource* resource, Transform*, glm::vec3, std::function<void(IStackable*)>, int,
                           bool) override {
        // Takes one unit per call and stops at zero. No stackable object is made, so null is
        // returned and the callback is never called.
        counts[resource] = std::max(0, counts[resource] - 1);
        return nullptr;
    }
};

// Each call makes a separate material. The tests compare pointers, so levels stay distinct
// although their materials share a name.
std::shared_ptr<Material> Colour(const char* name) { return std::make_shared<Material>(glm::vec4(1.0f), name); }

// A room whose floor chain gives its two renderers level i's material "floor i", and its tiles "tile i".
struct LookRoom {
    // Declared first because the initializers below create their objects in it, and the room must
    // exist before its floor and tile children.
    Scene scene;
    world_test::ResourceTable resources;
    Chunk* room = scene.CreateGameObject("Room")->AddComponent<Chunk>();
    MeshRenderer* floor = scene.CreateGameObject("Floor", &room->transform())->AddComponent<MeshRenderer>();
    MeshRenderer* tile = scene.CreateGameObject("Tile", &room->transform())->AddComponent<MeshRenderer>();
    FloorVisual* look = nullptr;
    // The index is the level: floorMats[2] is what the floor wears at level 2.
    std::vector<std::shared_ptr<Material>> floorMats, tileMats;

    LookRoom() {
        floor->SetMaterial(Colour("scene"));
        tile->SetMaterial(Colour("scene"));
        GameObject* go = scene.CreateGameObject("FloorLook", &room->transform());
        // Keeps creation from running until the resource, the maximum level and the stages are in
        // place; SetActive(true) below releases it.
        go->SetActive(false);
        look = go->AddComponent<FloorVisual>();
        look->SetUpgradeResource(resources.Kind(0));
        // The highest level, not the number of stages: levels 0 to 3 need the four stages made
        // below.
        look->MaxLevel = 3;
        for (int i = 0; i < 4; ++i) {
            floorMats.push_back(Colour("floor"));
            tileMats.push_back(Colour("tile"));
            auto stage = std::make_unique<EnviromentUpgradeStage>();
            // Level 1 leaves the tiles alone: a later level's setters decide only what they list.
            stage->materialSetters.push_back(MaterialSetter{{Ref<MeshRenderer>(floor)}, {floorMats.back()}});
            // Level 1 gets no tile setter, yet tileMats still receives an entry for it so that
            // indexes keep matching levels.
            if (i != 1) stage->materialSetters.push_back(MaterialSetter{{Ref<MeshRenderer>(tile)}, {tileMats.back()}});
            look->UpgradeStages.push_back(std::move(stage));
        }
        go->SetActive(true);
        room->visualModule.floorVisualModule = look;
    }
};

TEST(RoomLooks, ALookSavedAtLevelTwoWearsLevelTwosMaterials) {
    LookRoom r;
    r.look->SetData(std::make_shared<ObjectData>(2, 40));
    // Compares the whole list, so a material added beside the old one instead of replacing it
    // would fail.
    EXPECT_EQ(r.floor->materials, std::vector<std::shared_ptr<Material>>{r.floorMats[2]});
    EXPECT_EQ(r.tile->materials, std::vector<std::shared_ptr<Material>>{r.tileMats[2]});
    EXPECT_EQ(r.look->CurrentLevel(), 2);
    EXPECT_EQ(r.look->CurrentPrice(), 40) << "the saved remainder of the price is kept";
}

TEST(RoomLooks, AFirstStartWearsLevelZeroAndEachPurchaseTheNextLevels) {
    LookRoom r;
    // A null record means a first start: the look creates its own data at level 0 and puts on that
    // level's materials.
    r.look->SetData(nullptr);
    ASSERT_TRUE(r.look->Data);
    EXPECT_EQ(r.look->Data->level, 0);
    EXPECT_EQ(r.floor->materials.front(), r.floorMats[0]);
    Wallet wallet;
    // Far more than three levels cost, so an upgrade cannot be refused for lack of money.
    wallet.counts[r.resources.Kind(0)] = 1000000;
    r.look->Upgrade(wallet);
    EXPECT_EQ(r.floor->materials.front(), r.floorMats[1]);
    EXPECT_EQ(r.tile->materials.front(), r.tileMats[0]) << "level 1 lists no tiles, so they keep level 0's";
    r.look->Upgrade(wallet);
    r.look->Upgrade(wallet);
    EXPECT_EQ(r.floor->materials.front(), r.floorMats[3]);
    EXPECT_TRUE(r.look->ReachedMaxLevel());
    // A fourth purchase at the maximum changes nothing, which also keeps the level within the four
    // stages.
    r.look->Upgrade(wallet);
    EXPECT_EQ(r.look->CurrentLevel(), 3);
}

TEST(RoomLooks, EachChainTakesItsOwnSectionOfTheRoomLookPricesAndTheRoomListsThemInOrder) {
    // A reference into the shared settings, so the prices written below are the ones the looks
    // read. They outlive this test and have to be put back.
    auto& environment = ProjectServerInterface::GetGameSettings()->gameplaySettings.upgrades.upgradeTable.environment;
    // make_tuple copies the three values; holding references would lose the originals on the first
    // assignment.
    const auto saved = std::make_tuple(environment.floor.startUpgradePrice, environment.wall.startUpgradePrice,
                                       environment.props.startUpgradePrice);
    // Three different prices, so a look that reads another look's section shows up as a wrong
    // number.
    environment.floor.startUpgradePrice = 210;
    environment.wall.startUpgradePrice = 320;
    environment.props.startUpgradePrice = 430;
    Scene scene;
    Chunk* room = scene.CreateGameObject("Room")->AddComponent<Chunk>();
    auto* floor = room->gameObject().AddComponent<FloorVisual>();
    auto* walls = room->gameObject().AddComponent<WallsVisual>();
    auto* props = room->gameObject().AddComponent<PropsVisual>();
    room->visualModule = {floor, walls, props, {}};
    // Runs after the prices are changed and visualModule is filled, because SetData takes the
    // starting price from the settings. The list holds IUpgradable pointers, so dynamic_cast is
    // needed to reach the ISavable side of the same object.
    for (IUpgradable* look : room->UpgradableObjects()) dynamic_cast<ISavable*>(look)->SetData(nullptr);
    EXPECT_EQ(room->UpgradableObjects(), (std::vector<IUpgradable*>{floor, walls, props}));
    EXPECT_EQ(floor->CurrentPrice(), 210);
    EXPECT_EQ(walls->CurrentPrice(), 320);
    EXPECT_EQ(props->CurrentPrice(), 430);
    // The starting price is also written into the record, so a save made before any payment holds
    // it.
    EXPECT_EQ(props->Data->price, 430);
    // Puts the original prices back so that later tests in the same process read unchanged
    // settings.
    std::tie(environment.floor.startUpgradePrice, environment.wall.startUpgradePrice,
             environment.props.startUpgradePrice) = saved;
}

TEST(RoomLooks, AColourNumberOutsideTheListChangesNothing) {
    Scene scene;
    auto* renderer = scene.CreateGameObject("Shirt")->AddComponent<MeshRenderer>();
    auto worn = Colour("worn");
    renderer->SetMaterial(worn);
    ColorizeObject shirt{renderer, {Colour("red"), Colour("green"), Colour("blue")}};
    // Valid numbers are 0 to 2. The cases cover the first one past the end, a negative one and one
    // far outside.
    for (int n : {3, 4, -1, 1000}) {
        shirt.SetMaterial(n);
        EXPECT_EQ(renderer->materials.front(), worn) << n;
    }
    // The last valid number still works after the ignored ones.
    shirt.SetMaterial(2);
    EXPECT_EQ(renderer->materials.front(), shirt.materials[2]);
}

TEST(RoomLooks, TheZoneSwapsToTheSecondMaterialWhileThePlayerStandsInIt) {
    Scene scene;
    auto* rug = scene.CreateGameObject("Rug")->AddComponent<MeshRenderer>();
    auto plain = Colour("plain"), lit = Colour("lit");
    rug->SetMaterial(plain);
    auto* zone = scene.CreateGameObject("Zone")->AddComponent<ChangeMaterialTrigger>();
    // The first material is worn outside the zone and the second while the player is inside.
    zone->changeMaterialObjects.push_back(ChangeMaterialObject{rug, plain, lit});
    GameObject* playerGo = scene.CreateGameObject("Player");
    playerGo->tag = "Player";
    auto* player = playerGo->AddComponent<BoxCollider>();
    GameObject* otherGo = scene.CreateGameObject("Bot");
    otherGo->tag = "Bot";
    auto* other = otherGo->AddComponent<BoxCollider>();

    zone->OnTriggerEnter(*other);
    EXPECT_EQ(rug->materials.front(), plain) << "only the player lights it";
    zone->OnTriggerEnter(*player);
    EXPECT_EQ(rug->materials.front(), lit);
    // Another object leaving must not switch the light off while the player is still inside.
    zone->OnTriggerExit(*other);
    EXPECT_EQ(rug->materials.front(), lit);
    zone->OnTriggerExit(*player);
    EXPECT_EQ(rug->materials.front(), plain);
}

}  // namespace
