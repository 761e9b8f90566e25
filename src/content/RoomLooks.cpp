/*
 * Gives a room three four-level upgrade chains, for floor, walls and props, whose stages hold the
 * materials and extra objects of each level. It finds the room's existing renderers by name, so
 * the furniture has to be in place first, or the lists come out empty and the stages have nothing
 * to repaint. Extra pieces are built at once but kept inactive, and each stage lists the ones that
 * belong to its level. The finished chains and an inactive camera object are handed to the room's
 * visual module, and one rug is wired to a trigger zone.
 */
#include "content/RoomLooks.h"
#include <array>
#include <memory>
#include <string>
#include <vector>
#include "content/Prop.h"
#include "content/WorldLayout.h"
#include "content/WorldParts.h"
#include "content/WorldResources.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "platform/VirtualCamera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Sprite.h"
#include "world/ChangeMaterialTrigger.h"
#include "world/Chunk.h"

namespace {

// Levels run from 0 to 3, so MaxLevel is kLevels - 1. The colour tables, the stages and the extras
// are all indexed by level, so one more level needs a new row in each table.
constexpr int kLevels = 4;

// Each call makes a new material; renderers share one only by standing in the same Setter.
std::shared_ptr<Material> Mat(unsigned rgb, const std::string& name, float gloss = 0.2f,
                              glm::vec3 emission = glm::vec3(0.0f)) {
    auto m = std::make_shared<Material>(Hex(rgb), name);
    m->glossiness = gloss;
    m->emission = emission;
    return m;
}

// Takes the colour as it is, for the layout's own paint and the see-through path; glossiness and
// emission keep the defaults of Material.
std::shared_ptr<Material> Mat(glm::vec4 colour, const std::string& name) {
    return std::make_shared<Material>(colour, name);
}

// The room's direct children of a name, as renderers.
std::vector<Ref<MeshRenderer>> Named(const Chunk& room, const std::string& name) {
    // Matches come out in child order, which the posters and the rug rely on. A child without a
    // MeshRenderer is skipped, and no match gives an empty list.
    std::vector<Ref<MeshRenderer>> out;
    for (Transform* child : room.transform().children())
        if (child->gameObject().name == name)
            if (auto* r = child->gameObject().GetComponent<MeshRenderer>()) out.emplace_back(r);
    return out;
}

// One material serves the whole list, so things that differ in colour, such as the posters, need a
// setter each.
MaterialSetter Setter(std::vector<Ref<MeshRenderer>> renderers, std::shared_ptr<Material> material) {
    return MaterialSetter{std::move(renderers), {std::move(material)}};
}

// Puts a chain on the room's own object with the settings all three have in common. The recordId
// has to differ between chains, as it becomes the component's unique ID.
template <typename Look>
Look* Chain(Chunk& room, Resource* dollar, int recordId, const char* name, const char* title, unsigned colour) {
    auto* look = room.gameObject().AddComponent<Look>();
    look->SetUniqueID(recordId);
    look->SetUpgradeResource(dollar);
    look->MaxLevel = kLevels - 1;
    look->UpgradeSettings.UpgradeName = title;
    look->UpgradeSettings.UpgradeColor = Hex(colour);
    look->UpgradeSettings.UpgradeSprite = Sprite::MakeIcon(name);
    look->AnalyticsSettings = AnalyticsUpgradeData{name, "environment", name, room.AnalyticsId};
    // The stages are made empty here because BuildRoomLooks indexes them by level straight away;
    // without them it would read past the end of the vector.
    for (int i = 0; i < kLevels; ++i) look->UpgradeStages.push_back(std::make_unique<EnviromentUpgradeStage>());
    return look;
}

// Here and in WallLevel, row 0 supplies no colours: level 0 takes its paint from the layout, which
// is why its entries can be 0.
struct FloorLevel {
    unsigned floor, tile, path;
    float gloss;
    const char* name;
};
struct WallLevel {
    unsigned wall, trim;
    float gloss;
    const char* name;
};

}  // namespace

void BuildRoomLooks(WorldParts& w, const RoomLayout& r, Chunk& room) {
    Scene& scene = w.scene;
    Transform* t = &room.transform();
    const bool second = r.configIndex > 0;
    // Half sizes, for offsets from the centre: +hz is the back wall, -hz the front with its kerb.
    const float hx = r.size.x * 0.5f, hz = r.size.z * 0.5f;
    const glm::vec3 c = r.centre;
    Resource* dollar = w.resources->Kind(0);

    // Trim along the top of the walls: plain paint at first, a contrasting moulding once the walls are done up.
    std::vector<Ref<MeshRenderer>> trims;
    // Remembers each strip's renderer, so that the wall stages can paint the trim apart from the
    // wall.
    auto trim = [&](glm::vec3 pos, glm::vec3 size) {
        GameObject* go = Prop(scene, "WallTrim", MeshKind::Box, pos, size, r.wallColour, t);
        trims.emplace_back(go->GetComponent<MeshRenderer>());
    };
    // Back, front, then the sides. The front strip sits low, on the kerb. The extra 0.6 of length
    // carries the front and back strips 0.3 past each corner, where they meet the side strips,
    // which begin 0.05 inside the room's edge (0.25 - 0.3).
    trim(c + glm::vec3(0, 2.05f, hz + 0.25f), {r.size.x + 0.6f, 0.12f, 0.6f});
    trim(c + glm::vec3(0, 0.34f, -hz - 0.15f), {r.size.x + 0.6f, 0.08f, 0.36f});
    trim(c + glm::vec3(-hx - 0.25f, 2.05f, 0), {0.6f, 0.12f, r.size.z});
    trim(c + glm::vec3(hx + 0.25f, 2.05f, 0), {0.6f, 0.12f, r.size.z});

    // Floor: the room's own tiles, then parquet, marble, and dark stone with a gold path.
    const std::array<FloorLevel, kLevels> floors =
        second ? std::array<FloorLevel, kLevels>{{{0, 0, 0xFFFFFF, 0.2f, "Plain tiles"},
                                                  {0xA4565A, 0x8E4449, 0xF2E2D2, 0.3f, "Cherry parquet"},
                                                  {0xDDF2EA, 0xB9E0D2, 0x8FC1B5, 0.7f, "Jade marble"},
                                                  {0x1E2A3A, 0x2E3F55, 0xC98B6B, 0.8f, "Midnight & rose gold"}}}
               : std::array<FloorLevel, kLevels>{{{0, 0, 0xFFFFFF, 0.2f, "Plain tiles"},
                                                  {0xC89F73, 0xB07D4F, 0xE9D8C4, 0.3f, "Oak parquet"},
                                                  {0xF1F1F1, 0xD9DEE4, 0xBFC7D5, 0.7f, "White marble"},
                                                  {0x2B2D42, 0x3D405B, 0xC9A227, 0.8f, "Onyx & gold"}}};
    // Walls: the room's paint, then fresh paint with white trim, deep blue with brass, burgundy with gold.
    const std::array<WallLevel, kLevels> walls =
        second ? std::array<WallLevel, kLevels>{{{0, 0, 0.2f, "Plain paint"},
                                                 {0xF4ACB7, 0xFFFFFF, 0.25f, "Blush & white"},
                                                 {0x355070, 0xD4A373, 0.4f, "Ocean & brass"},
                                                 {0x2D1E2F, 0xF2C14E, 0.6f, "Plum & gold"}}}
               : std::array<WallLevel, kLevels>{{{0, 0, 0.2f, "Plain paint"},
                                                 {0xA7C4A0, 0xFFFFFF, 0.25f, "Sage & white"},
                                                 {0x22577A, 0xC9A227, 0.4f, "Navy & brass"},
                                                 {0x6A040F, 0xFFD166, 0.6f, "Burgundy & gold"}}};

    auto* floor = Chain<FloorVisual>(room, dollar, WorldLayout::kRoomFloorRecordId, "floor", "Floor", 0xE9A23B);
    auto* wall = Chain<WallsVisual>(room, dollar, WorldLayout::kRoomWallsRecordId, "walls", "Walls", 0x8E6FC8);
    auto* props = Chain<PropsVisual>(room, dollar, WorldLayout::kRoomPropsRecordId, "props", "Props", 0x2A9D8F);
    // These lists are copied into every stage, so they settle now what an upgrade repaints; a tile
    // added to the room afterwards would be left out.
    const auto floorR = Named(room, "Floor"), tileR = Named(room, "Tile"), pathR = Named(room, "Path");
    // Back wall, side walls and kerb share one material per level, hence one list. A side wall
    // this room did not get just adds nothing.
    std::vector<Ref<MeshRenderer>> wallR = Named(room, "BackWall");
    for (const auto& list : {Named(room, "SideWall"), Named(room, "FrontKerb")})
        wallR.insert(wallR.end(), list.begin(), list.end());
    for (int i = 0; i < kLevels; ++i) {
        const FloorLevel& f = floors[static_cast<std::size_t>(i)];
        auto& fs = floor->UpgradeStages[static_cast<std::size_t>(i)]->materialSetters;
        if (i == 0) {
            fs = {Setter(floorR, Mat(r.floorColour, "Floor")), Setter(tileR, Mat(r.tileColour, "Tile")),
                  Setter(pathR, Mat(Hex(0xFFFFFF, 0.55f), "Path"))};
        } else {
            // Only the path of the top level glows, and faintly; levels 1 and 2 get zero emission.
            const glm::vec3 glow = i == 3 ? glm::vec3(0.08f, 0.06f, 0.0f) : glm::vec3(0.0f);
            fs = {Setter(floorR, Mat(f.floor, "Floor", f.gloss)), Setter(tileR, Mat(f.tile, "Tile", f.gloss)),
                  Setter(pathR, Mat(f.path, "Path", f.gloss, glow))};
        }
        const WallLevel& wl = walls[static_cast<std::size_t>(i)];
        auto& ws = wall->UpgradeStages[static_cast<std::size_t>(i)]->materialSetters;
        // At level 0 the trim has the wall's colour and blends in. From level 1 it has its own
        // colour and a fixed gloss of 0.7, whatever the gloss of the wall.
        if (i == 0) ws = {Setter(wallR, Mat(r.wallColour, "Wall")), Setter(trims, Mat(r.wallColour, "WallTrim"))};
        else ws = {Setter(wallR, Mat(wl.wall, "Wall", wl.gloss)), Setter(trims, Mat(wl.trim, "WallTrim", 0.7f))};
    }

    // Props: the pots, posters, crates, benches and coolers change finish level by level, and each
    // level adds its own pieces: blossoms, then lamps, then a golden statue and a neon sign.
    const auto pots = Named(room, "Pot"), plants = Named(room, "Plant"), crates = Named(room, "Crate");
    const auto benches = Named(room, "Bench"), coolers = Named(room, "Cooler"), posters = Named(room, "Poster");
    struct PropLevel {
        unsigned pot, plant, crate, bench, cooler;
        float gloss;
    };
    const std::array<PropLevel, kLevels> looks = {{{0xC97B63, 0x6BCB77, 0xD4A373, 0x8D6E63, 0x90E0EF, 0.2f},
                                                   {0xF8F9FA, 0x55A630, 0xB08968, 0x7F5539, 0xBDE0FE, 0.35f},
                                                   {0x343A40, 0x2D6A4F, 0x6C584C, 0x3E2723, 0xCAF0F8, 0.6f},
                                                   {0xE0B84B, 0x1B4332, 0x2B2D42, 0x2B2D42, 0xFFE8A3, 0.85f}}};
    std::array<std::vector<Ref<GameObject>>, kLevels> extras;
    // Hides the piece and enters it in the list of its first level and of every level above: a
    // lamp from level 2 lands in extras[2] and extras[3]. Each list is therefore complete by
    // itself, with 0, 12, 16 and 20 pieces for levels 0 to 3.
    auto extra = [&](int fromLevel, GameObject* go) {
        go->SetActive(false);
        for (int l = fromLevel; l < kLevels; ++l) extras[static_cast<std::size_t>(l)].emplace_back(go);
    };
    // Offsets from the room's centre, 0.8 in from the walls; c is added where they are used.
    const glm::vec3 corners[] = {{-hx + 0.8f, 0, hz - 0.8f},
                                 {hx - 0.8f, 0, hz - 0.8f},
                                 {-hx + 0.8f, 0, -hz + 0.8f},
                                 {hx - 0.8f, 0, -hz + 0.8f}};
    const unsigned blossom[] = {0xFF70A6, 0xFFD670, 0xFF9770, 0xE0AAFF};
    int k = 0;
    for (const glm::vec3& p : corners) {
        for (int b = 0; b < 3; ++b) {
            // Steps of 2.1 radians, about 120 degrees, spread three blossoms round each corner at
            // heights 1.3, 1.4 and 1.5. Adding k turns the ring a little from corner to corner,
            // and (k + b) % 4 shifts the colours too: the last corner gets 3, 0, 1.
            const float a = static_cast<float>(b) * 2.1f + static_cast<float>(k);
            extra(1,
                  Prop(scene, "Blossom", MeshKind::Sphere,
                       c + p + glm::vec3(0.35f * std::cos(a), 1.3f + 0.1f * static_cast<float>(b), 0.35f * std::sin(a)),
                       {0.22f, 0.22f, 0.22f}, Hex(blossom[(k + b) % 4]), t, 0.3f));
        }
        ++k;
    }
    // Runs twice, for -1 and +1, to put one lamp by each side wall.
    for (int side = -1; side <= 1; side += 2) {
        const glm::vec3 at = c + glm::vec3(static_cast<float>(side) * (hx - 0.6f), 0, hz - 3.0f);
        extra(2, Prop(scene, "LampPole", MeshKind::Cylinder, at + glm::vec3(0, 0.9f, 0), {0.08f, 1.8f, 0.08f},
                      Hex(0x212529), t, 0.6f));
        extra(2, Prop(scene, "LampGlobe", MeshKind::Sphere, at + glm::vec3(0, 1.9f, 0), {0.45f, 0.45f, 0.45f},
                      Hex(0xFFF3B0), t, 0.5f, glm::vec3(0.6f, 0.5f, 0.25f)));
    }
    extra(3, Prop(scene, "StatueBase", MeshKind::Cylinder, c + glm::vec3(-2.8f, 0.25f, hz - 1.0f), {0.9f, 0.5f, 0.9f},
                  Hex(0xF8F9FA), t, 0.6f));
    extra(3, Prop(scene, "StatueCoin", MeshKind::Cylinder, c + glm::vec3(-2.8f, 1.1f, hz - 1.0f), {0.9f, 0.12f, 0.9f},
                  Hex(0xFFD700), t, 0.9f, glm::vec3(0.35f, 0.28f, 0.0f)));
    extra(3, Prop(scene, "StatueCoin", MeshKind::Cylinder, c + glm::vec3(-2.8f, 1.6f, hz - 1.0f), {0.7f, 0.12f, 0.7f},
                  Hex(0xFFD700), t, 0.9f, glm::vec3(0.35f, 0.28f, 0.0f)));
    GameObject* sign = Prop(scene, "NeonSign", MeshKind::Box, c + glm::vec3(1.4f, 1.95f, hz - 0.02f),
                            {2.4f, 0.5f, 0.06f}, Hex(second ? 0x00F5D4 : 0xFF4FD8), t, 0.5f,
                            second ? glm::vec3(0.0f, 0.8f, 0.7f) : glm::vec3(0.9f, 0.2f, 0.8f));
    sign->GetComponent<MeshRenderer>()->castShadows = false;
    extra(3, sign);

    static const unsigned posterSets[kLevels][4] = {{0xF94144, 0x43AA8B, 0x577590, 0xF9C74F},
                                                    {0xFFADAD, 0xCAFFBF, 0x9BF6FF, 0xFDFFB6},
                                                    {0x264653, 0x2A9D8F, 0xE9C46A, 0xE76F51},
                                                    {0xFF4FD8, 0x00F5D4, 0xFEE440, 0x9B5DE5}};
    for (int i = 0; i < kLevels; ++i) {
        const PropLevel& pl = looks[static_cast<std::size_t>(i)];
        auto* stage = props->UpgradeStages[static_cast<std::size_t>(i)].get();
        // Plants and coolers keep a fixed gloss at every level; the others take the gloss of the
        // row.
        stage->materialSetters = {Setter(pots, Mat(pl.pot, "Pot", pl.gloss)),
                                  Setter(plants, Mat(pl.plant, "Plant", 0.2f)),
                                  Setter(crates, Mat(pl.crate, "Crate", pl.gloss)),
                                  Setter(benches, Mat(pl.bench, "Bench", pl.gloss)),
                                  Setter(coolers, Mat(pl.cooler, "Cooler", 0.6f))};
        // Each poster gets its own setter and material. The colours repeat after four, so a fifth
        // poster would take the first colour again. At level 3 a poster also glows with 45% of its
        // own colour.
        for (std::size_t p = 0; p < posters.size(); ++p) {
            const glm::vec3 glow = i == 3 ? glm::vec3(Hex(posterSets[i][p % 4])) * 0.45f : glm::vec3(0.0f);
            stage->materialSetters.push_back(Setter({posters[p]}, Mat(posterSets[i][p % 4], "Poster", 0.3f, glow)));
        }
        // Level 0 gets an empty list, since no piece is entered below level 1.
        stage->_activateObjects = extras[static_cast<std::size_t>(i)];
    }

    room.visualModule.floorVisualModule = floor;
    room.visualModule.wallsVisualModule = wall;
    room.visualModule.propsVisualModule = props;

    // The whole room from high up while its looks are chosen.
    GameObject* camGo = scene.CreateGameObject("LooksCamera", t);
    camGo->SetActive(false);
    // 16 up and 12.5 towards the front gives a slope of 16 / 12.5 = 1.28, which is an angle of 52
    // degrees: the pitch below aims the camera at the room's centre. Change the position and the
    // pitch has to follow.
    camGo->transform().SetPosition(c + glm::vec3(0, 16.0f, -12.5f));
    camGo->transform().SetEulerAngles({52, 0, 0});
    auto* vc = camGo->AddComponent<VirtualCamera>();
    vc->Priority = 20;
    vc->fieldOfView = 55;
    room.visualModule.virtualCamera = camGo;

    // The rug by the entrance lights up while someone stands on it.
    const auto rugs = Named(room, "Rug");
    // The third rug in child order is the one that lights up, so the order in which the rugs are
    // created matters. With fewer than three there is no zone at all.
    if (rugs.size() >= 3) {
        GameObject* zone = scene.CreateGameObject("RugZone", t);
        zone->transform().SetPosition(c + glm::vec3(0, 1.0f, -hz + 1.8f));
        auto* box = zone->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({2.6f, 2.0f, 1.6f});
        auto* glow = zone->AddComponent<ChangeMaterialTrigger>();
        ChangeMaterialObject centre;
        centre.selfRenderer = rugs[2];
        // Keeps the rug's present material as the unlit one, so the rug must already have a
        // material here.
        centre.firstMaterial = rugs[2]->materials.front();
        centre.secondMaterial = Mat(0xFFE66D, "RugLit", 0.3f, glm::vec3(0.5f, 0.42f, 0.1f));
        glow->changeMaterialObjects.push_back(centre);
    }
}
