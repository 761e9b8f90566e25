/*
 * Runs three small helper components in a stepped scene: two answer to keys, Z flipping an object
 * and E playing an animation, and one switches an object off when the player enters its zone.
 * Input and physics are seen only when the scene steps, so each change is followed by steps before
 * its result is checked.
 */
#include <gtest/gtest.h>
#include "physics/PhysicsFixture.h"
#include "platform/Animation.h"
#include "platform/input/Input.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "screens/DisableObject.h"
#include "screens/DisableObjectByHand.h"
#include "screens/MyStartAnimation.h"

namespace {
// One frame with the key pressed in it, then one without.
void Press(PhysicsScene& s, Key key) {
    // EndFrame drops the press after the first step. Without it the second step would see Z again
    // and flip the object straight back.
    Input::InjectKeyPress(key);
    s.driver.Step(1.0f / 30.0f);
    Input::EndFrame();
    s.driver.Step(1.0f / 30.0f);
    Input::EndFrame();
}
}  // namespace

TEST(DevelopmentKeys, ZFlipsItsObjectAndEPlaysTheAnimation) {
    Input::Reset();
    PhysicsScene s;
    GameObject* target = s.scene.CreateGameObject("Scenery");
    // The helpers sit on an object of their own, which stays active while the target is off, so
    // the second Z can still be handled.
    GameObject* aids = s.scene.CreateGameObject("Aids");
    aids->AddComponent<DisableObjectByHand>()->targetObject = target;
    auto* anim = target->AddComponent<Animation>();
    anim->AddClip("Wave", 2.0f);
    aids->AddComponent<MyStartAnimation>()->anyAnimation = anim;

    Press(s, Key::Z);
    EXPECT_FALSE(target->activeSelf());
    Press(s, Key::Z);
    EXPECT_TRUE(target->activeSelf());
    EXPECT_FALSE(anim->isPlaying());
    Press(s, Key::E);
    EXPECT_TRUE(anim->IsPlaying("Wave"));
    Press(s, Key::X);
    EXPECT_TRUE(target->activeSelf()) << "other keys do nothing";
}

TEST(DevelopmentKeys, OnlyThePlayerWalkingInSwitchesTheObjectOff) {
    for (const char* tag : {"Untagged", "Player"}) {
        SCOPED_TRACE(tag);
        PhysicsScene s;
        GameObject* target = s.scene.CreateGameObject("Wall");
        GameObject* zone = s.Box("Zone", {0, 1, 0}, {2, 2, 2}, true);
        zone->AddComponent<DisableObject>()->targetObject = target;
        GameObject* walker = s.scene.CreateGameObject("Walker");
        walker->tag = tag;
        // At x = 5 the walker is clear of the zone around the origin. The steps taken here show
        // that the target is not switched off before anyone enters.
        walker->transform().SetPosition({5, 1, 0});
        walker->AddComponent<CapsuleCollider>();
        // Kinematic, so only SetPosition moves the walker; gravity would otherwise pull it away
        // between steps.
        walker->AddComponent<Rigidbody>()->SetIsKinematic(true);
        s.Steps(2);
        EXPECT_TRUE(target->activeSelf());
        walker->transform().SetPosition({0, 1, 0});
        s.Steps(2);
        EXPECT_EQ(target->activeSelf(), std::string(tag) != "Player");
    }
}
