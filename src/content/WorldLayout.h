// The default world as plain tables: rooms and every building's id, kind, tier, place and settings index.
#pragma once
#include <string>
#include <vector>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

enum class SiteKind { Farm, Bank, WorkerHouse, PersonalUpgrade, Door };

const char* SiteKindName(SiteKind kind);

// One building of the world. `id` is the key of its record in the save file: it never changes
// once shipped, and no two buildings share one (see src/content/README.md).
struct SiteLayout {
    int id;
    SiteKind kind;
    int room;
    int priority;
    glm::vec3 position;
    // Yaw in degrees; 0 = the front (pads, storage) faces the camera (−Z).
    float yaw;
    // Farms: index into room[n].cryptofarms; banks: bank number; doors: door number.
    int configIndex;
    // Farms: the resource kind number they mine (1 Bitcoin, 2 Ethereum, 3 Dogecoin).
    int kindNumber;
    std::string name;
};

struct RoomLayout {
    int id;
    int configIndex;
    std::string name;
    std::string analyticsId;
    glm::vec3 centre;
    glm::vec3 size;
    glm::vec4 floorColour;
    glm::vec4 tileColour;
    glm::vec4 wallColour;
    glm::vec3 playerStart;
};

namespace WorldLayout {
const std::vector<RoomLayout>& Rooms();
const std::vector<SiteLayout>& Sites();
// Save ids of the objects that are not buildings.
constexpr int kPlayerEntityId = 1;
// Inside the player's entity: the controller, its movement, and the stack's own entity.
constexpr int kPlayerRecordId = 1;
constexpr int kPlayerMoveRecordId = 2;
constexpr int kPlayerStackEntityId = 3;
constexpr int kPlayerStackRecordId = 1;
// Sub-record ids inside a farm's entity: the farm, its storage, producer and offline producer.
constexpr int kFarmRecordId = 1;
constexpr int kFarmStorageRecordId = 2;
constexpr int kFarmProducerRecordId = 3;
constexpr int kFarmOfflineRecordId = 4;
constexpr int kBuildingRecordId = 1;
// Inside a bank's entity: its exchanger (speed) and its rates.
constexpr int kBankExchangerRecordId = 2;
constexpr int kBankRateRecordId = 3;
constexpr int kRoomRecordId = 1;
// Physics layer of items lying on a storage's grid; it ignores itself.
constexpr int kStoredItemLayer = 10;
// The settings window's switches (music, sounds, haptics): an entity of their own.
constexpr int kAudioSettingsEntityId = 3000;
constexpr int kAudioSettingsRecordId = 1;
// The power cut's record (when its panel was last shown): an entity of its own.
constexpr int kElectricityEntityId = 3100;
constexpr int kElectricityRecordId = 1;
// Inside a room's entity, after the room: its floor, walls and props looks.
constexpr int kRoomFloorRecordId = 2;
constexpr int kRoomWallsRecordId = 3;
constexpr int kRoomPropsRecordId = 4;
}  // namespace WorldLayout
