// Items: the one jump every transfer uses, physics switching, conversion.
#include <gtest/gtest.h>
#include "PlayerFixture.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/Resource3D.h"

namespace {

// Passes false to the base world, and no test here calls Load: an item needs just its kind, a
// place and a room.
struct ItemWorld : PlayerWorld {
    ItemWorld() : PlayerWorld(false) {}
    // The place is passed as a transform, so a throwaway object is set at the wanted point first.
    // The kind creates the item, and a test that relies on it should check the result for null.
    Resource3D* Spawn(Resource* kind, glm::vec3 at) {
        GameObject* where = scene.CreateGameObject("Spawn");
        where->transform().SetPosition(at);
        return kind->SpawnResource<Resource3D>(where->transform(), room);
    }
};

TEST(Resource3D, SecondJumpReplacesTheFirstWhoseEndNeverRuns) {
    ItemWorld w;
    Resource3D* item = w.Spawn(w.Bitcoin(), {0, 0, 0});
    ASSERT_NE(item, nullptr);
    GameObject* a = w.scene.CreateGameObject("A");
    a->transform().SetPosition({5, 0, 0});
    GameObject* b = w.scene.CreateGameObject("B");
    b->transform().SetPosition({-5, 0, 0});
    int firstEnds = 0, secondEnds = 0;
    item->LocalJumpAlignment(&a->transform(), std::nullopt, [&] { ++firstEnds; });
    // Three frames leave the first jump still in the air when the second begins.
    w.Frames(3);
    // The new jump takes over the item and drops the first end action for good, so work that must
    // happen cannot hang on a jump that may be replaced. The place is local to the new parent: (0,
    // 1, 0) under B at x = -5 ends at (-5, 1, 0) in the world.
    item->LocalJumpAlignment(&b->transform(), glm::vec3(0, 1, 0), [&] { ++secondEnds; });
    w.Seconds(1.0f);
    EXPECT_EQ(firstEnds, 0);
    EXPECT_EQ(secondEnds, 1);
    EXPECT_EQ(item->transform().parent(), &b->transform());
    EXPECT_NEAR(glm::distance(item->transform().localPosition(), glm::vec3(0, 1, 0)), 0.0f, 1e-4f);
}

TEST(Resource3D, JumpWithParentAndNoPlaceLandsOnTheOriginUnturned) {
    ItemWorld w;
    Resource3D* item = w.Spawn(w.Dollar(), {3, 2, 1});
    item->transform().SetEulerAngles({30, 60, 10});
    GameObject* slot = w.scene.CreateGameObject("Slot");
    slot->transform().SetPosition({-2, 1, 4});
    // With neither a place nor a rotation given, both become zero in the slot's space, so the
    // item's own (30, 60, 10) turn is lost. The returned setting is the one the jump really uses,
    // which tells the caller how long to wait.
    const JumpSetting used = item->LocalJumpAlignment(&slot->transform(), std::nullopt, std::nullopt, nullptr);
    EXPECT_FLOAT_EQ(used.duration, item->jumpSetting.duration);
    EXPECT_FLOAT_EQ(used.power, item->jumpSetting.power);
    w.Seconds(used.duration + 0.1f);
    EXPECT_NEAR(glm::length(item->transform().localPosition()), 0.0f, 1e-4f);
    const glm::vec3 e = item->transform().localEulerAngles();
    EXPECT_NEAR(glm::length(e), 0.0f, 1e-2f);
}

TEST(Resource3D, PhysicsSwitchesBodyAndSolidCollidersTogether) {
    ItemWorld w;
    Resource3D* item = w.Spawn(w.Ethereum(), {0, 3, 0});
    item->SetActivePhysics(true);
    EXPECT_FALSE(item->selfRigidbody->isKinematic());
    EXPECT_TRUE(item->physicsColliders.front()->enabled());
    // The argument is a downward speed: 4 becomes -4 on y. The body has to be switched out of
    // kinematic mode first for a velocity to have meaning.
    item->SetVelocity(4);
    EXPECT_NEAR(item->selfRigidbody->velocity().y, -4.0f, 1e-4f);
    item->SetActivePhysics(false);
    EXPECT_TRUE(item->selfRigidbody->isKinematic());
    EXPECT_FALSE(item->physicsColliders.front()->enabled());
}

TEST(Resource3D, ConversionWithoutAConvertKindGivesOnlyEmptyEntries) {
    ItemWorld w;
    Resource3D* item = w.Spawn(w.Bitcoin(), {0, 0, 0});
    // The room has no bank, so its rate is 0: nothing to convert into.
    EXPECT_TRUE(item->GetConvertedResources().empty());
}

}  // namespace
