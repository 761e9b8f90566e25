#include <gtest/gtest.h>
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace {
struct Probe : Component {
    std::vector<std::string>* log;
    explicit Probe(std::vector<std::string>* l) : log(l) {}
    void Awake() override { log->push_back("Awake"); }
    void OnEnable() override { log->push_back("OnEnable"); }
    void Start() override { log->push_back("Start"); }
    void Update() override { log->push_back("Update"); }
    void OnDisable() override { log->push_back("OnDisable"); }
    void OnDestroy() override { log->push_back("OnDestroy"); }
};
}  // namespace

TEST(Scene, LifecycleOrderAndDeferredDestroy) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    GameObject* go = scene.CreateGameObject("A");
    auto* p = go->AddComponent<Probe>(&log);
    Ref<Probe> ref = p;
    scene.RunStart();
    scene.RunUpdate();
    scene.Destroy(go);
    EXPECT_TRUE(ref) << "destroy waits for the end of the frame";
    scene.RunUpdate();
    scene.FlushDestroyed();
    EXPECT_FALSE(ref);
    EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "OnDisable", "OnDestroy"}));
}

TEST(Scene, InactiveParentDefersAwakeAndReparentKeepsWorldPose) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    GameObject* parent = scene.CreateGameObject("P");
    parent->SetActive(false);
    GameObject* child = scene.CreateGameObject("C", &parent->transform());
    child->AddComponent<Probe>(&log);
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable"}));

    parent->transform().SetPosition({1, 2, 3});
    parent->transform().SetEulerAngles({0, 90, 0});
    GameObject* other = scene.CreateGameObject("O");
    other->transform().SetPosition({5, 0, 0});
    const glm::vec3 before = child->transform().position();
    child->transform().SetParent(&other->transform());
    EXPECT_NEAR(glm::length(child->transform().position() - before), 0.0f, 1e-5f);
    EXPECT_EQ(scene.Find("O/C"), child);
}
