/*
 * Drops each collider shape onto a floor and checks the height at which its object comes to rest,
 * then checks which colliders a ray can hit. The resting test is a table: a case adds its collider
 * to a fresh object, and the shared loop adds the body, runs the physics steps and compares
 * heights.
 */
#include <gtest/gtest.h>
#include <functional>
#include "physics/PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

TEST(Colliders, EachShapeComesToRestOnTheFloorAtItsSize) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> add;
        float restHeight;  // of the object's origin
    };
    const std::vector<Case> cases = {
        {"box",
         [](GameObject* g) {
             g->AddComponent<BoxCollider>()->SetSize({1, 0.4f, 1});
         },
         0.2f},
        {"sphere", [](GameObject* g) { g->AddComponent<SphereCollider>()->SetRadius(0.3f); }, 0.3f},
        {"capsule",
         [](GameObject* g) {
             // The height includes the round caps, so the origin rests at half of 1.5, not at 0.75
             // plus the radius.
             auto* c = g->AddComponent<CapsuleCollider>();
             c->SetRadius(0.25f);
             c->SetHeight(1.5f);
         },
         0.75f},
        {"convex mesh",
         [](GameObject* g) {
             std::vector<glm::vec3> cube;
             // The three low bits of i pick the sign on each axis; i = 5 gives (0.5, -0.25, 0.5).
             for (int i = 0; i < 8; ++i)
                 cube.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.25f : -0.25f, i & 4 ? 0.5f : -0.5f});
             g->AddComponent<MeshCollider>()->SetPoints(cube);
         },
         0.25f},
        {"offset box",
         [](GameObject* g) {
             auto* b = g->AddComponent<BoxCollider>();
             b->SetSize({1, 0.4f, 1});
             // Raising the box by its half height of 0.2 puts its underside level with the origin,
             // hence a rest height of 0.
             b->SetCenter({0, 0.2f, 0});
         },
         0.0f},
        {"scaled box",
         [](GameObject* g) {
             // Scale 2 doubles the 0.4 height to 0.8, and half of that is the rest height.
             g->transform().SetLocalScale(glm::vec3(2));
             g->AddComponent<BoxCollider>()->SetSize({1, 0.4f, 1});
         },
         0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        // The floor is 1 thick and centred at -0.5, so its top is at y = 0.
        s.Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        GameObject* g = s.scene.CreateGameObject(c.name);
        g->transform().SetPosition({0, 2, 0});
        c.add(g);
        g->AddComponent<Rigidbody>()->SetConstraints(FreezeRotation);
        s.Steps(150);
        EXPECT_NEAR(g->transform().position().y, c.restHeight, 0.03f);
        EXPECT_TRUE(g->GetComponent<Rigidbody>()->IsSleeping() ||
                    glm::length(g->GetComponent<Rigidbody>()->velocity()) < 0.05f);
    }
}

TEST(Colliders, RaycastHitsSolidsOnly) {
    PhysicsScene s;
    GameObject* floor = s.Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    s.Box("Zone", {0, 1, 0}, {2, 0.5f, 2}, true);
    RaycastHit hit;
    ASSERT_TRUE(s.world.Raycast({0, 5, 0}, {0, -1, 0}, 10, &hit));
    EXPECT_EQ(&hit.collider->gameObject(), floor);
    // The zone's top is at y = 1.25, so a ray that hit triggers would report 3.75 here.
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_FALSE(s.world.Raycast({0, 5, 0}, {0, 1, 0}, 10));
    EXPECT_FALSE(s.world.Raycast({0, 5, 0}, {0, -1, 0}, 4)) << "too short to reach";
}
