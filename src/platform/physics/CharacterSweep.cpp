/*
 * Moves a character by sub-steps and, after each one, asks Bullet for the probe's contacts and
 * pushes the position out of the deepest. Deepest collects that one contact per query; Walk
 * repeats the query until the probe is clear or its tries run out. The probe's transform is
 * overwritten throughout, while the result is only returned: the character's own transform is not
 * changed here.
 */
#include "platform/physics/CharacterSweep.h"
#include <algorithm>
#include <cmath>
#include <btBulletCollisionCommon.h>
#include "platform/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CollisionGroups.h"

namespace {
// The deepest contact with a solid, and the way out of it.
struct Deepest : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    float depth = 0;
    glm::vec3 push{0.0f};
    explicit Deepest(const btCollisionObject* s) : self(s) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        const float d = cp.getDistance();
        // Negative distance means overlap. Mere touching is ignored, and so is a contact no deeper
        // than the one held: after 0.1, an overlap of 0.05 is skipped.
        if (d >= -1e-5f || -d <= depth) return 0;
        const btCollisionObject* other =
            w0->getCollisionObject() == self ? w1->getCollisionObject() : w0->getCollisionObject();
        // Objects without contact response do not block the walk.
        if (other->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return 0;
        // The normal on B points at A: out of the other shape when the probe is A.
        const glm::vec3 n = Glm(cp.m_normalWorldOnB);
        push = w0->getCollisionObject() == self ? n : -n;
        depth = -d;
        return 0;
    }
};
}  // namespace

glm::vec3 CharacterSweep::Walk(const CharacterController& cc, const glm::vec3& start, const glm::vec3& motion) {
    // Both flags gather over the whole walk: a contact in any sub-step sets them, and they are
    // cleared only here.
    _grounded = false;
    _hitSomething = false;
    const Transform& t = cc.transform();
    const glm::vec3 scale = t.lossyScale();
    // Used only for the sub-step length; the shape tested is the probe's own.
    const float radius = cc.radius() * std::max(scale.x, scale.z);
    const glm::vec3 centerOffset = t.rotation() * (cc.center() * scale);
    const float cosSlope = std::cos(glm::radians(cc.slopeLimit));
    glm::vec3 pos = start;

    const float len = glm::length(motion);
    const float maxStep = std::max(radius * 0.5f, 1e-3f);
    // With radius 0.5 a step is at most 0.25, so a motion of 1.1 takes 5 steps of 0.22. Zero
    // motion still gets one step, so a standing character is pushed out and finds its floor. The
    // upper bound limits the work for very long motions.
    const int steps = std::clamp(static_cast<int>(std::ceil(len / maxStep)), 1, 256);
    const glm::vec3 delta = motion / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        pos += delta;
        // Leaving one solid can press the capsule into another, as in a corner, so the test is
        // repeated a few times.
        for (int iter = 0; iter < 6; ++iter) {
            _probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(pos + centerOffset)));
            Deepest cb(&_probe);
            cb.m_collisionFilterGroup = CollisionGroups::kCharacter;
            cb.m_collisionFilterMask = CollisionGroups::kProbeMask;
            _world.contactTest(&_probe, cb);
            if (cb.depth <= 0) break;
            _hitSomething = true;
            // At a limit of 45 degrees the cosine is 0.707: a floor tilted 30 degrees pushes with
            // y 0.866 and counts as ground. Rising straight up takes more than the depth: 0.1 deep
            // at y 0.8 needs 0.125.
            if (cb.push.y > cosSlope) {
                _grounded = true;
                // Standing on a floor: rise straight up so the character does not slide down slopes.
                pos.y += cb.depth / std::max(cb.push.y, 1e-3f) + 1e-4f;
            } else {
                // The small extra distance leaves the capsule just clear of the surface.
                pos += cb.push * (cb.depth + 1e-4f);
            }
        }
    }
    return pos;
}
