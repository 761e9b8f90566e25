#include "content/WorldLayout.h"
#include "content/Prop.h"

const char* SiteKindName(SiteKind kind) {
    switch (kind) {
        case SiteKind::Farm: return "farm";
        case SiteKind::Bank: return "bank";
        case SiteKind::WorkerHouse: return "workerHouse";
        case SiteKind::PersonalUpgrade: return "personalUpgrade";
        case SiteKind::Door: return "door";
    }
    return "building";
}

const std::vector<RoomLayout>& WorldLayout::Rooms() {
    // Room 1 stands to the right of room 0; the door is in the wall between them.
    static const std::vector<RoomLayout> rooms = {
        {100, 0, "Room0", "room_1", {0, 0, 0}, {12, 0, 18}, Hex(0xFFE2B8), Hex(0xFFD59A), Hex(0xF4A6A6), {0, 0, -2.0f}},
        {200,
         1,
         "Room1",
         "room_2",
         {12.5f, 0, 0},
         {12, 0, 18},
         Hex(0xD6CCF5),
         Hex(0xC6B8F0),
         Hex(0x8FB8DE),
         {9.0f, 0, -6.0f}},
    };
    return rooms;
}

const std::vector<SiteLayout>& WorldLayout::Sites() {
    // Tiers: the first farm alone, then the bank, the second farm, the worker house, the third
    // farm with the upgrade station, the door; room 1 repeats the farm-bank-house rhythm.
    static const std::vector<SiteLayout> sites = {
        {1001, SiteKind::Farm, 0, 0, {-3.0f, 0, -2.5f}, 0, 0, 1, "FarmBitcoin"},
        {1002, SiteKind::Bank, 0, 1, {3.0f, 0, -2.5f}, 0, 0, 0, "Bank"},
        {1003, SiteKind::Farm, 0, 2, {-3.0f, 0, 2.0f}, 0, 1, 2, "FarmEthereum"},
        {1004, SiteKind::WorkerHouse, 0, 3, {3.0f, 0, 2.0f}, 0, 0, 0, "WorkerHouse"},
        {1005, SiteKind::Farm, 0, 4, {-3.0f, 0, 6.5f}, 0, 2, 3, "FarmDogecoin"},
        {1006, SiteKind::PersonalUpgrade, 0, 4, {3.0f, 0, 6.5f}, 0, 0, 0, "PersonalUpgrade"},
        {1007, SiteKind::Door, 0, 5, {6.25f, 0, -6.5f}, 0, 0, 0, "Door"},
        {2001, SiteKind::Farm, 1, 6, {9.5f, 0, -2.5f}, 0, 0, 1, "FarmBitcoin"},
        {2002, SiteKind::Bank, 1, 7, {15.5f, 0, -2.5f}, 0, 1, 0, "Bank"},
        {2003, SiteKind::Farm, 1, 8, {9.5f, 0, 2.0f}, 0, 1, 2, "FarmEthereum"},
        {2004, SiteKind::WorkerHouse, 1, 9, {15.5f, 0, 2.0f}, 0, 1, 0, "WorkerHouse"},
        {2005, SiteKind::Farm, 1, 10, {9.5f, 0, 6.5f}, 0, 2, 3, "FarmDogecoin"},
    };
    return sites;
}
