/*
 * Checks how a DrawList turns a scene into batches of instances for one camera: what is kept, in
 * what order, and which sun and labels are picked up. A test fills a fresh DrawListScene and calls
 * its Build, which first collects from the scene and then builds for the camera. The results are
 * read back from the list: batches point into one shared instance array through first and count,
 * so depths are read through that range. Instances are recognised by their z, which is why objects
 * sharing a batch stand at different depths.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "content/Prop.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "platform/TextMesh.h"
#include "render/DrawList.h"

namespace {

// A camera at eye height looking down +Z, the sun straight overhead, so what the view holds and
// where a shadow falls can be worked out by hand.
struct DrawListScene {
    // Declared before the list and so destroyed after it, because the list hands out pointers to
    // components that the scene owns, such as the sun.
    Scene scene;
    Camera* camera = nullptr;
    DrawList list;
    // Light falling straight down puts a shadow at the same x and z as its object. A box at {0,
    // 12, 10} is above the view, but its shadow lands at x 0, z 10, which the camera sees.
    const glm::vec3 down{0, -1, 0};
    static constexpr float kFloor = 0.06f;

    DrawListScene() {
        GameObject* go = scene.CreateGameObject("Camera");
        go->transform().SetPosition({0, 1, 0});
        camera = go->AddComponent<Camera>();
    }
    // Returns the renderer so that a case can still change it before Build. An alpha below 1 is
    // how the sorting test asks for a see-through object.
    MeshRenderer* Add(const std::string& name, glm::vec3 pos, MeshKind kind = MeshKind::Box, float alpha = 1.0f) {
        return Prop(scene, name, kind, pos, glm::vec3(1.0f), glm::vec4(1, 1, 1, alpha))->GetComponent<MeshRenderer>();
    }
    void Build() {
        // Collect takes its picture of the scene before Build sorts and culls it, so a change to
        // the scene shows up in the list after both have run again.
        list.Collect(scene);
        list.Build(*camera, down, kFloor);
    }
    // The z of each instance of a batch, in drawing order.
    std::vector<float> Depths(const DrawList::Batch& b) const {
        std::vector<float> z;
        // m3 carries the translation, so its z is the depth at which the object was placed.
        for (std::uint32_t i = b.first; i < b.first + b.count; ++i) z.push_back(list.instances()[i].m3.z);
        return z;
    }
};

}  // namespace

TEST(DrawList, KeepsWhatTheViewOrItsShadowCanSee) {
    // Drawn and ShadowOnly both leave a batch in the list and differ in its visible flag; Left
    // means that no batch and no instance exists.
    enum class Expect { Drawn, ShadowOnly, Left };
    struct Case {
        const char* what;
        glm::vec3 position;
        // Runs after the box is added and before Build; null leaves the box as placed.
        void (*setup)(DrawListScene&, MeshRenderer&);
        Expect expect;
    };
    const Case cases[] = {
        {"in front of the camera", {0, 0.5f, 10}, nullptr, Expect::Drawn},
        {"behind the camera", {0, 0.5f, -20}, nullptr, Expect::Left},
        {"far to the side", {200, 0.5f, 10}, nullptr, Expect::Left},
        {"above the view, its shadow on the floor in view", {0, 12, 10}, nullptr, Expect::ShadowOnly},
        {"above the view, casting no shadow",
         {0, 12, 10},
         [](DrawListScene&, MeshRenderer& mr) { mr.castShadows = false; },
         Expect::Left},
        {"in view but inactive",
         {0, 0.5f, 10},
         [](DrawListScene&, MeshRenderer& mr) { mr.gameObject().SetActive(false); },
         Expect::Left},
        {"in view under an inactive parent",
         {0, 0.5f, 10},
         [](DrawListScene& s, MeshRenderer& mr) {
             // The box's own object stays active here, so it can be dropped only through the state
             // of its parent.
             GameObject* parent = s.scene.CreateGameObject("Parent");
             mr.transform().SetParent(&parent->transform());
             parent->SetActive(false);
         },
         Expect::Left},
        {"in view, renderer disabled",
         {0, 0.5f, 10},
         [](DrawListScene&, MeshRenderer& mr) { mr.SetEnabled(false); },
         Expect::Left},
        {"in view, fully dissolved",
         {0, 0.5f, 10},
         [](DrawListScene&, MeshRenderer& mr) { mr.material()->SetFloat("_Dissolve", 1.0f); },
         Expect::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case holds a single box, so the list must end up empty or with
        // exactly one batch of one instance.
        DrawListScene s;
        MeshRenderer* mr = s.Add("Box", c.position);
        if (c.setup) c.setup(s, *mr);
        s.Build();
        if (c.expect == Expect::Left) {
            EXPECT_TRUE(s.list.batches().empty());
            EXPECT_TRUE(s.list.instances().empty());
            // The checks below read the first batch, which does not exist in this case.
            continue;
        }
        ASSERT_EQ(s.list.batches().size(), 1u);
        const DrawList::Batch& b = s.list.batches()[0];
        EXPECT_EQ(b.count, 1u);
        EXPECT_EQ(b.visible, c.expect == Expect::Drawn);
        EXPECT_TRUE(b.castShadows);
        EXPECT_EQ(s.list.instances()[0].m3.z, c.position.z);
    }
}

TEST(DrawList, SortsOpaqueNearFirstTheGroundAfterAndSeeThroughFarFirst) {
    DrawListScene s;
    // Added in a shuffled order on purpose.
    s.Add("Glass", {0, 0.5f, 10}, MeshKind::Box, 0.5f);
    s.Add("Crate", {0, 0.5f, 20});
    s.Add("Glass", {0, 0.5f, 30}, MeshKind::Box, 0.5f);
    s.Add("Crate", {1, 0.5f, 8});
    // Made from the same box mesh as the crates and placed at z 15, between the crates at 14 and
    // 20. Sorting by mesh and distance alone would therefore put it among them.
    MeshRenderer* floor = s.Add("Floor", {0, 0, 15});
    floor->transform().SetLocalScale({20, 0.02f, 40});
    s.Add("Ball", {-1, 0.5f, 12}, MeshKind::Sphere);
    s.Add("Crate", {-1, 0.5f, 14});
    s.Add("Glass", {1, 0.5f, 20}, MeshKind::Box, 0.5f);
    s.Build();

    const auto& batches = s.list.batches();
    // Eight objects make four batches: three crates, one ball, one floor and three glasses.
    ASSERT_EQ(batches.size(), 4u);
    // Standing opaque meshes first, one batch per mesh, near first inside each.
    const Mesh* box = Mesh::Procedural(MeshKind::Box).get();
    const Mesh* ball = Mesh::Procedural(MeshKind::Sphere).get();
    EXPECT_FALSE(batches[0].transparent);
    EXPECT_FALSE(batches[0].ground);
    EXPECT_EQ(batches[0].mesh, box);
    // The ball at 12 lies between the crates at 8 and 14, yet follows all three, because instances
    // of one mesh stay together in one batch.
    EXPECT_EQ(s.Depths(batches[0]), (std::vector<float>{8, 14, 20}));
    EXPECT_EQ(batches[1].mesh, ball);
    EXPECT_FALSE(batches[1].transparent);
    // The floor after what stands on it; it casts nothing.
    EXPECT_TRUE(batches[2].ground);
    EXPECT_FALSE(batches[2].castShadows);
    EXPECT_EQ(s.Depths(batches[2]), (std::vector<float>{15}));
    // See-through things last, far first so each blends over what is behind it.
    EXPECT_TRUE(batches[3].transparent);
    EXPECT_EQ(s.Depths(batches[3]), (std::vector<float>{30, 20, 10}));
    // Holds the index where the next batch must start. With counts 3, 1, 1 and 3 the starts are 0,
    // 3, 4 and 5, and the final value 8 equals the number of instances, so there is no gap or
    // overlap.
    std::uint32_t next = 0;
    for (const DrawList::Batch& b : batches) {
        EXPECT_EQ(b.first, next) << "batches cover the instances in order";
        next += b.count;
    }
    EXPECT_EQ(next, s.list.instances().size());
}

TEST(DrawList, CollectsTheFirstSunAndLabelsWithText) {
    DrawListScene s;
    GameObject* lamp = s.scene.CreateGameObject("Lamp");
    // A light left at its default type can be taken as the sun, so the lamp is made a point light.
    // Being created first, it would win if the type were ignored.
    lamp->AddComponent<Light>()->type = Light::Type::Point;
    GameObject* off = s.scene.CreateGameObject("OffSun");
    // Also created ahead of the real sun, to show that a disabled light is passed over.
    off->AddComponent<Light>()->SetEnabled(false);
    Light* sun = s.scene.CreateGameObject("Sun")->AddComponent<Light>();
    s.scene.CreateGameObject("SecondSun")->AddComponent<Light>();
    s.scene.CreateGameObject("Price")->AddComponent<TextMesh>()->text = "$ 50";
    s.scene.CreateGameObject("Blank")->AddComponent<TextMesh>();
    s.Build();
    EXPECT_EQ(s.list.sun(), sun);
    ASSERT_EQ(s.list.texts().size(), 1u);
    EXPECT_EQ(s.list.texts()[0]->text, "$ 50");

    // A frame later without the sun and the label: nothing stale is kept.
    sun->gameObject().SetActive(false);
    s.scene.Find("Price")->SetActive(false);
    // The second sun has to go dark too, or it would become the first active one and sun() would
    // not be null.
    s.scene.Find("SecondSun")->SetActive(false);
    s.Build();
    EXPECT_EQ(s.list.sun(), nullptr);
    EXPECT_TRUE(s.list.texts().empty());
}
