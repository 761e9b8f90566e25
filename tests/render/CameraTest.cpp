/*
 * Checks how cameras map the world to the screen and how one camera is chosen and moved among
 * several. The axes are left-handed: an unturned camera looks along +Z with +X to its right and +Y
 * up. Virtual cameras only describe a pose and a priority; the brain picks the live one on each
 * Step and moves the real camera on its own object, cutting the first time and blending later.
 * Every test builds its own scene, and time passes only through the values given to Step.
 */
#include <gtest/gtest.h>
#include "platform/Camera.h"
#include "platform/CameraBrain.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/VirtualCamera.h"

namespace {

// A world point and the half of the screen, across and up, where it should land.
struct ScreenCase {
    glm::vec3 world;
    bool right, top;
};

// The component becomes enabled as it is added, so the order of calls to this helper decides ties
// between equal priorities.
VirtualCamera* MakeVcam(Scene& scene, const char* name, glm::vec3 pos, int priority) {
    GameObject* go = scene.CreateGameObject(name);
    go->transform().SetPosition(pos);
    auto* v = go->AddComponent<VirtualCamera>();
    v->Priority = priority;
    return v;
}

}  // namespace

TEST(Camera, ScreenRightIsTheTransformsRight) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("Cam");
    auto* cam = go->AddComponent<Camera>();
    // With 540 by 960 pixels the centre is at (270, 480), the point the comparisons below are made
    // against.
    cam->pixelWidth = 540;
    cam->pixelHeight = 960;
    // Looking along +Z from the origin: +X is right, +Y is up on the screen.
    const ScreenCase cases[] = {
        {{2, 0, 10}, true, false},
        {{-2, 0, 10}, false, false},
        {{2, 3, 10}, true, true},
        {{-2, 3, 10}, false, true},
    };
    for (const auto& c : cases) {
        // Lowered slightly so that points at height 0 fall clearly below the centre; exactly on
        // it, rounding would decide. Points at height 3 stay well above.
        const glm::vec3 p = cam->WorldToScreenPoint(c.world + glm::vec3(0, -0.01f, 0));
        EXPECT_EQ(p.x > 270, c.right) << c.world.x << "," << c.world.y;
        EXPECT_EQ(p.y > 480, c.top) << c.world.x << "," << c.world.y;
        // The third value is the depth along the view, in world units.
        EXPECT_NEAR(p.z, 10.0f, 1e-4f);
    }
    // Turned 90 degrees to the right the camera looks along +X and its right is -Z.
    go->transform().SetEulerAngles({0, 90, 0});
    EXPECT_NEAR(go->transform().forward().x, 1.0f, 1e-5f);
    // Ten units ahead and two towards -Z, so it must land right of centre; a mirrored axis would
    // put it on the left.
    EXPECT_GT(cam->WorldToScreenPoint({10, 0, -2}).x, 270.0f);
    const glm::vec3 centre = cam->WorldToScreenPoint({10, 0, 0});
    EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
    // The way back: the centre pixel gives a ray along the view direction.
    const Ray ray = cam->ScreenPointToRay({270, 480});
    EXPECT_NEAR(ray.direction.x, 1.0f, 1e-4f);
}

TEST(Camera, MainPrefersTheTaggedCamera) {
    Scene scene;
    // Created before the tagged camera, so simply taking the first one found would fail the test.
    auto* other = scene.CreateGameObject("Other")->AddComponent<Camera>();
    GameObject* mainObj = scene.CreateGameObject("Main");
    mainObj->tag = "MainCamera";
    auto* mainCam = mainObj->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), mainCam);
    // An inactive object does not count even with the tag, and the lookup falls back to the
    // untagged camera.
    mainObj->SetActive(false);
    EXPECT_EQ(Camera::main(), other);
}

TEST(CameraBrain, HighestPriorityLiveAndMostRecentAmongEquals) {
    Scene scene;
    VirtualCamera* a = MakeVcam(scene, "A", {0, 10, 0}, 10);
    VirtualCamera* b = MakeVcam(scene, "B", {5, 10, 0}, 20);
    EXPECT_EQ(VirtualCamera::Live(&scene), b);
    b->gameObject().SetActive(false);
    EXPECT_EQ(VirtualCamera::Live(&scene), a);
    VirtualCamera* c = MakeVcam(scene, "C", {9, 10, 0}, 10);
    EXPECT_EQ(VirtualCamera::Live(&scene), c) << "equal priority: the one enabled last";
    // Switching A off and on makes it the latest enabled, so it wins the tie against C although it
    // was created earlier.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(VirtualCamera::Live(&scene), a);
}

TEST(CameraBrain, CutsAtFirstThenBlendsSmoothlyOnASwitch) {
    Scene scene;
    GameObject* camObj = scene.CreateGameObject("Main Camera");
    camObj->AddComponent<Camera>();
    auto* brain = camObj->AddComponent<CameraBrain>();
    brain->defaultBlend = 1.0f;
    VirtualCamera* follow = MakeVcam(scene, "Follow", {0, 10, -10}, 10);
    GameObject* target = scene.CreateGameObject("Player");
    target->transform().SetPosition({3, 0, 4});
    follow->follow = target;
    follow->followOffset = {0, 10, -10};
    // The target at (3, 0, 4) plus the offset (0, 10, -10) gives (3, 10, -6), reached at once
    // although no time has passed.
    brain->Step(0.0f);
    EXPECT_EQ(camObj->transform().position(), glm::vec3(3, 10, -6)) << "the first live camera is a cut";

    VirtualCamera* upgrade = MakeVcam(scene, "Upgrade", {3, 4, 0}, 20);
    upgrade->fieldOfView = 30;
    // A step of zero notices the switch and starts the blend without advancing it, so the next 0.5
    // is exactly half of the one-second blend.
    brain->Step(0.0f);
    EXPECT_TRUE(brain->IsBlending());
    brain->Step(0.5f);
    const glm::vec3 mid = camObj->transform().position();
    // Half way between heights 10 and 4. The field of view blends along with it, reaching 45 on
    // its way to 30.
    EXPECT_NEAR(mid.y, 7.0f, 1e-4f) << "ease in-out is half way at half time";
    EXPECT_NEAR(camObj->GetComponent<Camera>()->fieldOfView, 45.0f, 1e-3f);
    // Brings the total to 1.1 seconds, past the end, so the pose must equal the target exactly
    // with no remainder of the blend.
    brain->Step(0.6f);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(camObj->transform().position(), glm::vec3(3, 4, 0));
    EXPECT_EQ(brain->ActiveVirtualCamera(), upgrade);

    upgrade->gameObject().SetActive(false);
    // The step that notices the switch also advances the blend, so the height has already left 4
    // but has not reached 10.
    brain->Step(0.25f);
    const float y = camObj->transform().position().y;
    EXPECT_GT(y, 4.0f);
    EXPECT_LT(y, 10.0f) << "blends back instead of jumping";
}

TEST(VirtualCamera, LookAtFacesTheTarget) {
    Scene scene;
    VirtualCamera* v = MakeVcam(scene, "V", {0, 10, -10}, 10);
    GameObject* target = scene.CreateGameObject("T");
    v->lookAt = target;
    // Asked directly, without a brain or a real camera. The target sits at the origin, so the view
    // must run along (0, -10, 10); a dot product of 1 between unit vectors means the same
    // direction.
    const CameraPose pose = v->State();
    const glm::vec3 fwd = pose.rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::dot(fwd, glm::normalize(glm::vec3(0, -10, 10))), 1.0f, 1e-4f);
    // The forward direction alone would allow any roll about the view axis; checking the right
    // axis rules that out.
    const glm::vec3 right = pose.rotation * glm::vec3(1, 0, 0);
    EXPECT_NEAR(right.x, 1.0f, 1e-4f) << "right stays +X looking along +Z";
}
