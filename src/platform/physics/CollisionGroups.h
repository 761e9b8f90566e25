// The collision groups and masks every Bullet object of a physics world is filed under.
#pragma once

// Set explicitly: the defaults would put kinematic bodies in the static group, where they would
// never meet static trigger zones.
namespace CollisionGroups {
constexpr int kStatic = 1, kDynamic = 2, kKinematic = 4, kTrigger = 8, kCharacter = 16;
constexpr int kStaticMask = kDynamic | kCharacter;
constexpr int kDynamicMask = kStatic | kDynamic | kKinematic | kTrigger | kCharacter;
constexpr int kKinematicMask = kDynamic | kTrigger | kCharacter;
constexpr int kTriggerMask = kDynamic | kKinematic | kTrigger | kCharacter;
// The walking capsule meets bodies and zones in the world; walls and floors only through its probe.
constexpr int kCharacterMask = kDynamic | kTrigger;
// What a walking capsule is stopped by.
constexpr int kProbeMask = kStatic | kKinematic;
}  // namespace CollisionGroups
