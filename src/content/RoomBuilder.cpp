/*
 * Builds a room from its layout: floor, walls, decoration, the zone that marks it, and the Chunk
 * that represents it. The room's root stays at the origin and the layout's centre is added to each
 * piece, so local and world positions agree. What is seen and what is solid are made separately,
 * Prop for the picture and Blocker for the obstacle, so a wall needs both. The finished Chunk is
 * registered in the shared world parts. Breakable crates are built by a function of their own,
 * placed relative to a room.
 */
#include "content/RoomBuilder.h"
#include <iterator>
#include <optional>
#include <utility>
#include "content/Prop.h"
#include "content/ShatterOnTouch.h"
#include "content/RoomLooks.h"
#include "content/WorldLayout.h"
#include "content/WorldParts.h"
#include "persistence/SavableEntity.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "production/MeshDestroy.h"
#include "world/Chunk.h"

namespace {

// The z of the door in the right wall of this room, if it has one.
std::optional<float> DoorZ(const RoomLayout& r) {
    // The first door site listed for the room wins. The z returned is a world position, which the
    // wall code turns into a room one.
    for (const SiteLayout& s : WorldLayout::Sites())
        if (s.kind == SiteKind::Door && s.room == r.configIndex) return s.position.z;
    return std::nullopt;
}

}  // namespace

// The two flags let the caller leave out a side wall, so that neighbouring rooms do not both build
// the one they share.
Chunk* BuildRoom(WorldParts& w, const RoomLayout& r, bool leftWall, bool rightWall) {
    Scene& scene = w.scene;
    GameObject* go = scene.CreateGameObject(r.name);
    Transform* t = &go->transform();
    const float hx = r.size.x * 0.5f, hz = r.size.z * 0.5f;
    const glm::vec3 c = r.centre;
    // One unit thick and centred at -0.5, which puts the walking surface at exactly 0.
    Prop(scene, "Floor", MeshKind::Box, c + glm::vec3(0, -0.5f, 0), {r.size.x, 1.0f, r.size.z}, r.floorColour, t);
    // The floor reaches under the walls, so the door's gap between two rooms is floor too.
    Blocker(scene, "FloorBlock", c + glm::vec3(0, -0.5f, 0), {r.size.x + 1.0f, 1.0f, r.size.z + 1.0f}, t)
        ->AddComponent<NavMeshSurface>();
    // A checker of lighter tiles and a centre path.
    const int tilesX = static_cast<int>(r.size.x / 2.0f), tilesZ = static_cast<int>(r.size.z / 2.0f);
    // The tile count is rounded down. A room 12 wide gets 6 columns centred from -5 to 5; one 13
    // wide also gets 6, leaving a strip of 1 bare at the right.
    for (int ix = 0; ix < tilesX; ++ix)
        for (int iz = 0; iz < tilesZ; ++iz)
            if ((ix + iz) % 2 == 0)
                Prop(scene, "Tile", MeshKind::Box,
                     c + glm::vec3(-hx + 1.0f + static_cast<float>(ix) * 2.0f, 0.002f,
                                   -hz + 1.0f + static_cast<float>(iz) * 2.0f),
                     {2.0f, 0.004f, 2.0f}, r.tileColour, t);
    // Thin layers are stacked to avoid flicker: tiles end at 0.004 and the path at 0.008.
    Prop(scene, "Path", MeshKind::Box, c + glm::vec3(0, 0.006f, 0), {1.6f, 0.004f, r.size.z - 1.0f},
         Hex(0xFFFFFF, 0.55f), t);

    // Back wall and side walls (the wall shared with the next room has the door gap).
    Prop(scene, "BackWall", MeshKind::Box, c + glm::vec3(0, 1.0f, hz + 0.25f), {r.size.x + 0.5f, 2.0f, 0.5f},
         r.wallColour, t);
    // The front is closed by an invisible block 2 high, while only the low kerb below is drawn, so
    // the view into the room stays open.
    Blocker(scene, "FrontEdge", c + glm::vec3(0, 1.0f, -hz - 0.25f), {r.size.x + 0.5f, 2.0f, 0.5f}, t);
    Prop(scene, "FrontKerb", MeshKind::Box, c + glm::vec3(0, 0.15f, -hz - 0.15f), {r.size.x + 0.5f, 0.3f, 0.3f},
         r.wallColour, t);
    // Side walls; the right one has the door's gap (the gate in it is the door's).
    const std::optional<float> door = DoorZ(r);
    // Builds one side wall, drawn and solid, centred at x. With no gap it is a single piece; with
    // one it becomes a piece on each side of the opening.
    auto sideWall = [&](float x, std::optional<float> gapAt) {
        if (!gapAt) {
            Prop(scene, "SideWall", MeshKind::Box, c + glm::vec3(x, 1.0f, 0), {0.5f, 2.0f, r.size.z}, r.wallColour, t);
            Blocker(scene, "WallBlock", c + glm::vec3(x, 1.0f, 0), {0.5f, 2.0f, r.size.z}, t);
            return;
        }
        // Turns the door's world z into room coordinates and opens 1.5 to each side. With a centre
        // z of 0, hz 10 and a door at 4, the gap runs from 2.5 to 5.5, and the pieces are 12.5
        // long centred at -3.75 and 4.5 long centred at 7.75.
        const float gapLo = *gapAt - c.z - 1.5f, gapHi = *gapAt - c.z + 1.5f;
        const float lenA = gapLo + hz, lenB = hz - gapHi;
        for (auto [mid, len] : {std::pair{-hz + lenA * 0.5f, lenA}, std::pair{hz - lenB * 0.5f, lenB}}) {
            // A door close to a corner leaves a piece with almost no length, or a negative one,
            // which must not become a mesh or a collider.
            if (len <= 0.01f) continue;
            Prop(scene, "SideWall", MeshKind::Box, c + glm::vec3(x, 1.0f, mid), {0.5f, 2.0f, len}, r.wallColour, t);
            Blocker(scene, "WallBlock", c + glm::vec3(x, 1.0f, mid), {0.5f, 2.0f, len}, t);
        }
    };
    // The left wall never gets a gap; a door between two rooms belongs to the right wall of the
    // room on its left.
    if (leftWall) sideWall(-hx - 0.25f, std::nullopt);
    if (rightWall) sideWall(hx + 0.25f, door);
    Blocker(scene, "WallBlock", c + glm::vec3(0, 1.0f, hz + 0.25f), {r.size.x + 0.5f, 2.0f, 0.5f}, t);

    // Props: potted plants in the corners, crates by the back wall.
    const glm::vec3 corners[] = {{-hx + 0.8f, 0, hz - 0.8f},
                                 {hx - 0.8f, 0, hz - 0.8f},
                                 {-hx + 0.8f, 0, -hz + 0.8f},
                                 {hx - 0.8f, 0, -hz + 0.8f}};
    // Decoration from here on is drawn only. It has no blockers, so it neither stops the character
    // nor cuts into the walkable mesh.
    for (const glm::vec3& p : corners) {
        Prop(scene, "Pot", MeshKind::Cylinder, c + p + glm::vec3(0, 0.3f, 0), {0.7f, 0.6f, 0.7f}, Hex(0xC97B63), t);
        Prop(scene, "Plant", MeshKind::Sphere, c + p + glm::vec3(0, 1.0f, 0), {1.0f, 1.0f, 1.0f}, Hex(0x6BCB77), t);
    }
    // Posters on the back wall (the room's name is on the screen's top row), a rug and benches by the entrance.
    const unsigned posters[] = {0xF94144, 0x43AA8B, 0x577590, 0xF9C74F};
    // Centres fall at -4.2, -1.4, 1.4 and 4.2, symmetric about the room's middle. The backs sink
    // slightly into the wall, which starts at hz.
    for (int i = 0; i < 4; ++i)
        Prop(scene, "Poster", MeshKind::Box, c + glm::vec3(-4.2f + static_cast<float>(i) * 2.8f, 1.25f, hz - 0.02f),
             {1.2f, 0.9f, 0.05f}, Hex(posters[i]), t, 0.3f);
    // An oval with a border and a woven band: a square on the floor is something to stand on,
    // and this is only a rug.
    const std::pair<float, unsigned> rings[] = {{1.0f, 0x6D3B47},
                                                {0.93f, 0xC06C84},
                                                {0.62f, 0xF3D9B1},
                                                {0.56f, 0xC06C84}};
    // Every ring is smaller than the one before and 0.003 higher, so each shows on top and leaves
    // a border of the last visible. The order of the table therefore matters.
    for (std::size_t i = 0; i < std::size(rings); ++i)
        Prop(scene, "Rug", MeshKind::Cylinder, c + glm::vec3(0, 0.008f + 0.003f * static_cast<float>(i), -hz + 1.8f),
             glm::vec3(3.0f, 0.006f, 1.9f) * glm::vec3(rings[i].first, 1.0f, rings[i].first), Hex(rings[i].second), t,
             0.05f);
    // Runs twice, for -1 and 1, mirroring the bench and cooler across the room.
    for (int side = -1; side <= 1; side += 2) {
        const glm::vec3 at = c + glm::vec3(static_cast<float>(side) * (hx - 0.7f), 0, -hz + 2.0f);
        Prop(scene, "Bench", MeshKind::Box, at + glm::vec3(0, 0.35f, 0), {0.6f, 0.12f, 1.8f}, Hex(0x8D6E63), t);
        Prop(scene, "BenchLeg", MeshKind::Box, at + glm::vec3(0, 0.15f, -0.7f), {0.5f, 0.3f, 0.1f}, Hex(0x5D4037), t);
        Prop(scene, "BenchLeg", MeshKind::Box, at + glm::vec3(0, 0.15f, 0.7f), {0.5f, 0.3f, 0.1f}, Hex(0x5D4037), t);
        Prop(scene, "Cooler", MeshKind::Cylinder, c + glm::vec3(static_cast<float>(side) * (hx - 0.6f), 0.6f, 0.0f),
             {0.5f, 1.2f, 0.5f}, Hex(0x90E0EF), t, 0.6f);
    }
    for (int i = 0; i < 3; ++i)
        Prop(scene, "Crate", MeshKind::Box, c + glm::vec3(-1.6f + static_cast<float>(i) * 0.9f, 0.35f, hz - 0.6f),
             {0.7f, 0.7f, 0.7f}, Hex(0xD4A373), t);

    // The zone that tells the player which room it stands in.
    GameObject* zoneGo = scene.CreateGameObject("RoomZone", t);
    // The zone covers the floor area from 0 to 2 in height and stops at the inner faces of the
    // walls.
    zoneGo->tag = "Chunk";
    zoneGo->transform().SetPosition(c + glm::vec3(0, 1.0f, 0));
    auto* roomZone = zoneGo->AddComponent<BoxCollider>();
    roomZone->SetIsTrigger(true);
    roomZone->SetSize({r.size.x, 2.0f, r.size.z});

    Chunk* chunk = go->AddComponent<Chunk>();
    // The record id is the same constant for all rooms; the config index and the entity id below
    // are what tell them apart.
    chunk->_uniqueID = WorldLayout::kRoomRecordId;
    chunk->_configIndex = r.configIndex;
    chunk->AnalyticsId = r.analyticsId;
    GameObject* start = scene.CreateGameObject("PlayerStart", t);
    start->transform().SetPosition(r.playerStart);
    chunk->defaultPlayerPosition = &start->transform();
    w.entities.push_back(Entity(*chunk, r.id));
    // Runs once the chunk has its ids and start position, and before the room joins the list, so
    // code in there should not expect to find this room in w.rooms.
    BuildRoomLooks(w, r, *chunk);
    w.rooms.push_back(chunk);
    return chunk;
}

// The position is local to the room and lies on the floor: the crate is 0.8 high and raised by
// 0.4, so it rests on it.
void BuildBreakableCrate(Scene& scene, Transform* room, glm::vec3 at) {
    using Game::FreakObjects::MeshDestroy;
    GameObject* crate =
        Prop(scene, "BreakableCrate", MeshKind::Box, at + glm::vec3(0, 0.4f, 0), glm::vec3(0.8f), Hex(0xD4A373), room);
    auto* cutter = crate->AddComponent<MeshDestroy>();
    cutter->meshFilter = crate->GetComponent<MeshRenderer>();
    cutter->cutCascades = 3;
    cutter->explodeForce = 10.0f;
    cutter->mass = 8.0f;
    cutter->minVolume = 0.002f;
    cutter->planeOffset.valueX = cutter->planeOffset.valueY = cutter->planeOffset.valueZ = 0.6f;
    // A child of the crate, so its numbers are scaled by 0.8: a width of 1.02 becomes 0.816, just
    // proud of the sides.
    Prop(scene, "Band", MeshKind::Box, {0, 0.3f, 0}, {1.02f, 0.08f, 1.02f}, Hex(0x8D6E63), &crate->transform());
    // The zone hangs from the room and not from the crate, so it keeps its true size and does not
    // depend on the crate's object. At 1.3 wide it reaches 0.25 past each side, and a touch
    // registers just before the crate itself is reached.
    GameObject* zone = scene.CreateGameObject("CrateZone", room);
    zone->transform().SetLocalPosition(at + glm::vec3(0, 0.5f, 0));
    auto* trigger = zone->AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize({1.3f, 1.0f, 1.3f});
    zone->AddComponent<ShatterOnTouch>()->cutter = cutter;
}
