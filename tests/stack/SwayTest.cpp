/*
 * Drives a loaded column through the real physics step and measures how its hinges bend while the
 * carrier walks and stops. SwayRun builds the stack, collects the hinges from the base upwards and
 * moves the carrier in a fixed-step hook. The tests only change its speed between steps and read
 * the largest angle, the largest turning speed or the offset of the top. They check that the swing
 * is visible, limited and short, that it needs movement across the axis, and that the items follow
 * their slots.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/HingeJoint.h"
#include "stack/StackFixture.h"

namespace {
// A six-item column on a carrier that walks for a second and stops; the hinges turn about `axis`
// and the carrier walks along `direction`.
struct SwayRun {
    StackWorld w;
    JointStackColumn* col = nullptr;
    std::vector<HingeJoint*> hinges;
    // Read by the hook at every fixed step, so a new value takes effect from the next step on.
    float speed = 0;
    glm::vec3 direction;
    // The axis is set inside the recipe, so the column already has it when Init returns. The hook
    // captures this object's address, so a SwayRun must stay where it was built.
    explicit SwayRun(glm::vec3 axis = {0, 0, 1}, glm::vec3 dir = {1, 0, 0}) : direction(dir) {
        Resource* kind = &w.bitcoin;
        w.stack->keepingColumn = StackWorld::Column([kind, axis](GameObject* go) {
            auto* c = go->AddComponent<CryptoColumn>();
            c->targetResources = {kind};
            c->jointSettings.axis = axis;
            return static_cast<JointStackColumn*>(c);
        });
        w.stack->Init(&w.carrier->transform());
        col = w.stack->Columns[0];
        for (int i = 0; i < 6; ++i) {
            TestItem* it = w.Item(&w.bitcoin);
            w.stack->AddItemToStack(it, nullptr);
            it->Land();
        }
        // The base hinge and those of every slot but the last: with seven slots that is 1 + 6 = 7
        // hinges. A missing one would be a null pointer here, which the first test checks for.
        hinges.push_back(col->BaseSlot()->position->gameObject().GetComponent<HingeJoint>());
        for (std::size_t i = 0; i + 1 < col->Slots.size(); ++i)
            hinges.push_back(col->Slots[i]->position->gameObject().GetComponent<HingeJoint>());
        // The carrier walks before the physics step, as the movement routine does.
        w.driver.AddFixedHook([this](float dt) { w.carrier->transform().Translate(direction * (speed * dt)); }, -10);
    }
    float MaxAbsAngle() const {
        float m = 0;
        for (HingeJoint* h : hinges) m = std::max(m, std::fabs(h->angle()));
        return m;
    }
    float MaxAbsSpeed() const {
        float m = 0;
        for (HingeJoint* h : hinges) m = std::max(m, std::fabs(h->velocity()));
        return m;
    }
    // Measured from the base, so the distance walked cancels out and only the lean remains.
    glm::vec3 TopOffset() const {
        return col->Slots.back()->position->position() - col->BaseSlot()->position->position();
    }
};
}  // namespace

TEST(StackSway, ColumnSwingsWithinLimitsAndSettlesAfterCarrierStops) {
    struct Case {
        const char* name;
        glm::vec3 axis, direction;
    };
    for (const Case c : {Case{"sideways about the default axis", {0, 0, 1}, {1, 0, 0}},
                         Case{"walking forward about the side axis", {1, 0, 0}, {0, 0, 1}}}) {
        SCOPED_TRACE(c.name);
        SwayRun r(c.axis, c.direction);
        ASSERT_EQ(r.hinges.size(), 7u);
        for (HingeJoint* h : r.hinges) ASSERT_NE(h, nullptr);
        // Half a second standing still gives a rest position to compare with at the end.
        r.w.Steps(25);
        const glm::vec3 rest = r.TopOffset();
        EXPECT_NEAR(rest.x, 0.0f, 1e-3f) << "stands straight before moving";
        EXPECT_NEAR(rest.z, 0.0f, 1e-3f);
        // Seven gaps of 0.3 lie between the base and the last slot, which makes 2.1.
        EXPECT_NEAR(rest.y, 0.3f * 7, 1e-3f);

        float peakStart = 0, peakStop = 0, worst = 0;
        // 6 units a second is 0.12 per step, so the second of walking covers 6 units.
        r.speed = 6;
        for (int i = 0; i < 50; ++i) {
            r.w.Steps(1);
            peakStart = std::max(peakStart, r.MaxAbsAngle());
            worst = std::max(worst, r.MaxAbsAngle());
        }
        r.speed = 0;
        // Holds the first step of the latest unbroken quiet stretch, or -1 while moving. Quiet at
        // 40, moving at 45 and quiet again from 60 on ends as 60, or 1.2 s.
        int settledAt = -1;
        for (int i = 0; i < 200; ++i) {
            r.w.Steps(1);
            worst = std::max(worst, r.MaxAbsAngle());
            if (i < 25) peakStop = std::max(peakStop, r.MaxAbsAngle());
            // Both are needed: a swinging column passes through upright with a small angle but at
            // speed, and at the end of a swing it stops for a moment at a large angle.
            const bool still = r.MaxAbsAngle() < 0.5f && r.MaxAbsSpeed() < 2.0f;
            if (!still) settledAt = -1;
            else if (settledAt < 0) settledAt = i;
        }
        EXPECT_GT(peakStart, 3.0f) << "starting visibly tips the column back";
        EXPECT_GT(peakStop, 3.0f) << "stopping visibly swings it forward";
        // Gathered over walking and stopping together; the small addition only allows for
        // rounding.
        EXPECT_LE(worst, 10.0f + 1e-3f) << "every hinge stays within its limit";
        ASSERT_GE(settledAt, 0) << "still swinging four seconds after the stop";
        EXPECT_LE(settledAt * 0.02f, 2.0f) << "settles within two seconds of stopping";
        const glm::vec3 after = r.TopOffset();
        EXPECT_NEAR(glm::length(after - rest), 0.0f, 0.01f) << "back to straight";
    }
}

// A hinge turns only about its axis, and a push along that axis gives it no turning force, so
// neither the start nor the stop may bend the column.
TEST(StackSway, WalkingAlongTheHingeAxisDoesNotBendIt) {
    SwayRun r({0, 0, 1}, {0, 0, 1});
    r.speed = 6;
    r.w.Steps(50);
    r.speed = 0;
    r.w.Steps(10);
    EXPECT_LT(r.MaxAbsAngle(), 0.01f);
}

TEST(StackSway, ItemsRideOnTheirSlots) {
    SwayRun r;
    r.speed = 6;
    // Ten steps after the start the column is still leaning, so the items are compared with slots
    // that have left their rest position.
    r.w.Steps(10);
    // Only the six places on show, since each of them has an item of its own.
    for (std::size_t i = 0; i < 6; ++i) {
        IStackable* it = r.col->Items[i];
        EXPECT_NEAR(glm::length(it->GetTransform().position() - r.col->Slots[i]->position->position()), 0.0f, 1e-4f);
    }
}
