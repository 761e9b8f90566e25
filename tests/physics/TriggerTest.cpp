/*
 * Checks when trigger enter and exit messages are sent, to whom and in what order. Most tests
 * attach a component that writes each message to a list, run physics steps and compare the whole
 * list, so a repeated or stray message fails as surely as a lost one. New overlaps are found by a
 * step, while switching a side off must report the exit before any further step.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "physics/PhysicsFixture.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {
// Records trigger messages as "enter:<tag>" / "exit:<tag>".
struct TriggerLog : Component {
    // Not owned: the list belongs to the test, which reads it after the steps.
    std::vector<std::string>* log;
    explicit TriggerLog(std::vector<std::string>* l) : log(l) {}
    void OnTriggerEnter(Collider& other) override { log->push_back("enter:" + other.gameObject().tag); }
    void OnTriggerExit(Collider& other) override { log->push_back("exit:" + other.gameObject().tag); }
};

// A zone tagged "Chunk" at the origin and a player-tagged trigger that walks through it.
struct ZoneWalk : PhysicsScene {
    std::vector<std::string> zoneLog, playerLog;
    // These initialisers run after the PhysicsScene base is built, so Box already has a scene to
    // create objects in.
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true, "Chunk");
    GameObject* player = Box("Player", {-5, 0, 0}, {0.5f, 0.5f, 0.5f}, true, "Player");
    ZoneWalk() {
        zone->AddComponent<TriggerLog>(&zoneLog);
        player->AddComponent<TriggerLog>(&playerLog);
        // Kinematic, so the player moves only where MoveTo puts it and does not fall.
        player->AddComponent<Rigidbody>()->SetIsKinematic(true);
    }
    // The new position alone reports nothing; the step that follows compares the overlaps and
    // sends the messages.
    void MoveTo(float x) {
        player->transform().SetPosition({x, 0, 0});
        Steps(1);
    }
};
}  // namespace

TEST(Trigger, EnterOnceWhileInsideThenExitOnLeaving) {
    ZoneWalk w;
    w.Steps(2);
    // The player's near face is at x = -4.75 and the zone begins at -1, so steps alone must not
    // log anything.
    EXPECT_TRUE(w.zoneLog.empty());
    // The zone reaches 1 from the origin and the player 0.25 from its centre, so they overlap
    // while x is between -1.25 and 1.25. The walk makes 33 stops and 9 of them, from -1 to 1, lie
    // inside, yet one enter is expected.
    for (float x = -4; x <= 4; x += 0.25f) w.MoveTo(x);
    EXPECT_EQ(w.zoneLog, (std::vector<std::string>{"enter:Player", "exit:Player"}));
    EXPECT_EQ(w.playerLog, (std::vector<std::string>{"enter:Chunk", "exit:Chunk"}));
}

TEST(Trigger, LeavesWhenEitherSideIsSwitchedOff) {
    struct Case {
        const char* name;
        // A case pairs the way a side is switched off with the way the same side comes back.
        std::function<void(ZoneWalk&)> off;
        std::function<void(ZoneWalk&)> on;
    };
    const std::vector<Case> cases = {
        {"player object deactivated", [](ZoneWalk& w) { w.player->SetActive(false); },
         [](ZoneWalk& w) { w.player->SetActive(true); }},
        {"player collider disabled", [](ZoneWalk& w) { w.player->GetComponent<BoxCollider>()->SetEnabled(false); },
         [](ZoneWalk& w) { w.player->GetComponent<BoxCollider>()->SetEnabled(true); }},
        {"zone collider disabled", [](ZoneWalk& w) { w.zone->GetComponent<BoxCollider>()->SetEnabled(false); },
         [](ZoneWalk& w) { w.zone->GetComponent<BoxCollider>()->SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZoneWalk w;
        w.MoveTo(0);
        ASSERT_EQ(w.zoneLog, (std::vector<std::string>{"enter:Player"}));
        // No step runs between this call and the check, so the exit has to come from the switching
        // off itself.
        c.off(w);
        EXPECT_EQ(w.zoneLog, (std::vector<std::string>{"enter:Player", "exit:Player"})) << "exit at once";
        w.Steps(3);
        EXPECT_EQ(w.zoneLog.size(), 2u) << "no second exit, no enter while off";
        // Nothing has moved, so the side that comes back still overlaps and the next step must
        // report a new enter.
        c.on(w);
        w.Steps(1);
        EXPECT_EQ(w.zoneLog, (std::vector<std::string>{"enter:Player", "exit:Player", "enter:Player"}));
    }
}

TEST(Trigger, DestroyedColliderLeavesAndTagsAreExact) {
    PhysicsScene s;
    std::vector<std::string> log;
    GameObject* zone = s.Box("Zone", {0, 0, 0}, {2, 2, 2}, true, "Storage");
    zone->AddComponent<TriggerLog>(&log);
    // Two tags differ only in case, which shows that a tag reaches the handler unchanged.
    for (const char* tag : {"Resource", "Player", "player"}) {
        GameObject* item = s.Box("Item", {0, 0.2f, 0}, {0.3f, 0.3f, 0.3f}, true, tag);
        item->AddComponent<Rigidbody>()->SetIsKinematic(true);
    }
    s.Steps(1);
    ASSERT_EQ(log, (std::vector<std::string>{"enter:Resource", "enter:Player", "enter:player"}))
        << "in the order the colliders were made";
    log.clear();
    // All three items share the name, and the expected exit shows that Find returns the first one
    // made.
    s.scene.Destroy(s.scene.Find("Item"));
    s.Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"exit:Resource"}));
}

TEST(Trigger, HandlerSwitchingOffTheOtherSideIsSafe) {
    PhysicsScene s;
    GameObject* pad = s.Box("Pad", {0, 0, 0}, {2, 2, 2}, true, "Storage");
    GameObject* a = s.Box("A", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true, "Player");
    a->AddComponent<Rigidbody>()->SetIsKinematic(true);
    // Picks up the item that enters: deactivates it from inside the enter message.
    struct Picker : Component {
        int enters = 0, exits = 0;
        void OnTriggerEnter(Collider& other) override {
            ++enters;
            // This runs while the world is still handing out messages for the pair, so the
            // switch-off and its exit happen in the middle of that work.
            other.gameObject().SetActive(false);
        }
        void OnTriggerExit(Collider&) override { ++exits; }
    };
    auto* picker = pad->AddComponent<Picker>();
    std::vector<std::string> itemLog;
    a->AddComponent<TriggerLog>(&itemLog);
    // The second step would expose a repeated enter or exit for the item that is now inactive.
    s.Steps(2);
    EXPECT_EQ(picker->enters, 1);
    EXPECT_EQ(picker->exits, 1);
    EXPECT_TRUE(itemLog.empty()) << "the item was switched off before it heard of the pad";
}

TEST(Trigger, DynamicBodyFallingIntoZoneIsReported) {
    PhysicsScene s;
    std::vector<std::string> log;
    s.Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    // The zone covers y from 0 to 1. The coin comes to rest at 0.2, still inside, so no exit may
    // follow the enter.
    GameObject* zone = s.Box("Zone", {0, 0.5f, 0}, {3, 1, 3}, true, "Storage");
    zone->AddComponent<TriggerLog>(&log);
    GameObject* coin = s.scene.CreateGameObject("Coin");
    coin->tag = "Resource";
    coin->transform().SetPosition({0, 5, 0});
    coin->AddComponent<SphereCollider>()->SetRadius(0.2f);
    coin->AddComponent<Rigidbody>();
    s.Steps(100);
    EXPECT_EQ(log, (std::vector<std::string>{"enter:Resource"}));
    EXPECT_NEAR(coin->transform().position().y, 0.2f, 0.05f) << "rests on the floor";
}

TEST(Trigger, IgnoredLayersNeverMeet) {
    PhysicsScene s;
    // The layer table is static and shared by all worlds, so the test must undo this at its end or
    // later tests would inherit it.
    PhysicsWorld::IgnoreLayerCollision(9, 9);
    std::vector<std::string> log;
    GameObject* a = s.Box("A", {0, 0, 0}, {1, 1, 1}, true, "Resource");
    GameObject* b = s.Box("B", {0.2f, 0, 0}, {1, 1, 1}, true, "Resource");
    GameObject* player = s.Box("P", {0, 0.1f, 0}, {1, 1, 1}, true, "Player");
    // A and B overlap by 0.8 along x, so only the layer rule can keep them apart. P keeps its
    // default layer and must still be reported.
    a->layer = b->layer = 9;
    a->AddComponent<TriggerLog>(&log);
    s.Steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"enter:Player"})) << "the other item's zone is on an ignored layer";
    EXPECT_TRUE(PhysicsWorld::GetIgnoreLayerCollision(9, 9));
    EXPECT_FALSE(PhysicsWorld::GetIgnoreLayerCollision(0, 9));
    PhysicsWorld::IgnoreLayerCollision(9, 9, false);
    (void)player;
}

TEST(Trigger, BodyOnAParentHearsItsChildZones) {
    PhysicsScene s;
    std::vector<std::string> botLog, zoneLog;
    GameObject* bot = s.scene.CreateGameObject("Bot");
    // The bot has a body but no collider of its own, so whatever it hears comes through the
    // child's collider.
    bot->AddComponent<Rigidbody>()->SetIsKinematic(true);
    bot->AddComponent<TriggerLog>(&botLog);
    GameObject* sensor = s.Box("Sensor", {0, 0, 0}, {1, 1, 1}, true);
    sensor->transform().SetParent(&bot->transform(), false);
    sensor->AddComponent<TriggerLog>(&zoneLog);
    // The sensor ends at x = 0.5 and this box starts at 0, so the two overlap by half a unit.
    s.Box("Storage", {0.5f, 0, 0}, {1, 1, 1}, true, "Storage");
    s.Steps(1);
    EXPECT_EQ(zoneLog, (std::vector<std::string>{"enter:Storage"}));
    EXPECT_EQ(botLog, (std::vector<std::string>{"enter:Storage"}));
}

TEST(Trigger, TouchingListsTheZonesOccupantsOfTheLastStep) {
    ZoneWalk w;
    auto* zone = w.zone->GetComponent<BoxCollider>();
    auto* player = w.player->GetComponent<BoxCollider>();
    // This box spans x from 0.25 to 0.75, inside the zone and clear of the player, who still
    // stands at -5.
    GameObject* other = w.Box("Other", {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, true, "Resource");
    other->AddComponent<Rigidbody>()->SetIsKinematic(true);
    w.Steps(1);
    EXPECT_EQ(w.world.Touching(*zone), (std::vector<Collider*>{other->GetComponent<BoxCollider>()}));
    EXPECT_TRUE(w.world.Touching(*player).empty());
    w.MoveTo(0);
    EXPECT_EQ(w.world.Touching(*zone).size(), 2u);
    // The player now ends at x = 0.25, exactly where the other box begins. The other box is not in
    // the list, so faces that merely meet do not count as touching.
    EXPECT_EQ(w.world.Touching(*player), (std::vector<Collider*>{zone}));
    // No step follows before the next check: the list has to change at the moment of deactivation.
    other->SetActive(false);
    EXPECT_EQ(w.world.Touching(*zone), (std::vector<Collider*>{player})) << "left at once";
    w.MoveTo(5);
    EXPECT_TRUE(w.world.Touching(*zone).empty());
}
