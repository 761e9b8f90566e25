/*
 * Checks the transform's angle convention and how world poses follow a changing hierarchy.
 * Positions are read between the changes on purpose, so that a stale cached matrix anywhere in the
 * subtree would show.
 */
#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace {
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transform, EulerDegreesRoundTripAndAxes) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}},   {{0, 90, 0}, {1, 0, 0}},
        {{90, 0, 0}, {0, -1, 0}},  // pitching down by +X
        {{0, 0, 90}, {0, 0, 1}},  {{30, 45, 60}, {0.6123724f, -0.5f, 0.6123724f}},
    };
    Scene scene;
    Transform& t = scene.CreateGameObject("T")->transform();
    for (const Case& c : cases) {
        // Packs the three angles into one number to label a failure: {0, 90, 0} prints as 90000.
        SCOPED_TRACE(c.euler.x + c.euler.y * 1000 + c.euler.z * 1e6f);
        t.SetEulerAngles(c.euler);
        ExpectNear(t.forward(), c.forward);
        // Skipped at a pitch of 90, where yaw and roll turn about the same axis and the angles are
        // no longer unique.
        if (c.euler.x < 89) ExpectNear(t.eulerAngles(), c.euler, 1e-3f);
    }
}

TEST(Transform, ReparentedSubtreeFollowsItsNewParent) {
    Scene scene;
    GameObject* p = scene.CreateGameObject("P");
    GameObject* c = scene.CreateGameObject("C", &p->transform());
    GameObject* g = scene.CreateGameObject("G", &c->transform());
    GameObject* q = scene.CreateGameObject("Q");
    p->transform().SetPosition({1, 0, 0});
    g->transform().SetLocalPosition({0, 1, 0});
    ExpectNear(g->transform().position(), {1, 1, 0});  // caches every matrix on the way

    c->transform().SetParent(&q->transform());  // world pose kept
    ExpectNear(g->transform().position(), {1, 1, 0});
    q->transform().SetPosition({0, 0, 5});
    ExpectNear(g->transform().position(), {1, 1, 5});
    q->transform().SetEulerAngles({0, 90, 0});
    // The offset (1, 1, 0) from Q turns with the yaw into (0, 1, -1), and adding (0, 0, 5) gives
    // this point.
    ExpectNear(g->transform().position(), {0, 1, 4});

    c->transform().SetParent(&p->transform(), false);  // local pose kept
    ExpectNear(g->transform().position(), c->transform().localPosition() + glm::vec3(1, 1, 0));
}
