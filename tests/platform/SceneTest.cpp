/*
 * Checks the order in which a scene wakes, updates and destroys objects, using components that log
 * their callbacks, and also covers reparenting and lookup by path. Most tests call the frame
 * phases by hand: RunStart, RunUpdate, then FlushDestroyed, where pending destruction takes
 * effect. Only the delayed-destroy test uses a FrameDriver, because it depends on elapsed time.
 * Weak Refs show when an object is really gone, which a raw pointer can't tell.
 */
#include <gtest/gtest.h>
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/Time.h"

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
    // A second update after Destroy: the expected log holds a single "Update", so a doomed object
    // must be skipped even though it still exists.
    scene.RunUpdate();
    scene.FlushDestroyed();
    EXPECT_FALSE(ref);
    EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "OnDisable", "OnDestroy"}));
}

TEST(Scene, InactiveParentDefersAwakeAndReparentKeepsWorldPose) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    GameObject* parent = scene.CreateGameObject("P");
    // Must come before the child gets its component, since a component added under an active
    // parent would wake at once.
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
    // The child sits at its parent's origin, (1, 2, 3). Keeping that place under a parent at (5,
    // 0, 0) means its local position must become (-4, 2, 3).
    child->transform().SetParent(&other->transform());
    EXPECT_NEAR(glm::length(child->transform().position() - before), 0.0f, 1e-5f);
    EXPECT_EQ(scene.Find("O/C"), child);
}

namespace {
// Logs "<object>.<callback>" into a shared trace.
struct Named : Component {
    std::vector<std::string>* log;
    explicit Named(std::vector<std::string>* l) : log(l) {}
    // Reads the object's name on each call, so the callbacks of a parent and its child can be told
    // apart in one log.
    void Put(const char* what) { log->push_back(gameObject().name + "." + what); }
    void Awake() override { Put("Awake"); }
    void OnEnable() override { Put("OnEnable"); }
    void Update() override { Put("Update"); }
    void OnDisable() override { Put("OnDisable"); }
    void OnDestroy() override { Put("OnDestroy"); }
};
}  // namespace

TEST(Scene, DestroyStopsUpdatingAtOnceThenDisablesAndDestroysChildrenFirst) {
    std::vector<std::string> log;
    Scene scene;
    GameObject* parent = scene.CreateGameObject("P");
    GameObject* child = scene.CreateGameObject("C", &parent->transform());
    parent->AddComponent<Named>(&log);
    child->AddComponent<Named>(&log);
    Ref<GameObject> refParent = parent;
    Ref<Named> refChild = child->GetComponent<Named>();
    scene.RunStart();
    // Drops the wake-up entries so that the later checks see only what the destruction causes.
    log.clear();

    scene.Destroy(parent);
    scene.RunUpdate();
    EXPECT_TRUE(log.empty()) << "no Update after Destroy, and no callbacks before the end of the frame";
    // Both Refs still hold here: destroying the parent marks the whole subtree, but nothing is
    // freed before the flush.
    EXPECT_TRUE(refParent && refChild);
    scene.FlushDestroyed();
    // The child is finished completely, disabled and destroyed, before the parent is touched. Its
    // callbacks can therefore still rely on the parent.
    EXPECT_EQ(log, (std::vector<std::string>{"C.OnDisable", "C.OnDestroy", "P.OnDisable", "P.OnDestroy"}));
    EXPECT_FALSE(refParent);
    EXPECT_FALSE(refChild);
    EXPECT_EQ(scene.ObjectCount(), 0u);
    EXPECT_EQ(scene.Find("P"), nullptr);
}

TEST(Scene, DestroyedComponentStopsAtOnceAndIsGoneAtTheEndOfTheFrame) {
    std::vector<std::string> log;
    Scene scene;
    GameObject* go = scene.CreateGameObject("A");
    auto* n = go->AddComponent<Named>(&log);
    Ref<Named> ref = n;
    scene.RunStart();
    log.clear();
    scene.Destroy(n);
    // Lookup stops finding the component as soon as it is marked, although the Ref stays set until
    // the flush.
    EXPECT_EQ(go->GetComponent<Named>(), nullptr);
    scene.RunUpdate();
    scene.FlushDestroyed();
    EXPECT_EQ(log, (std::vector<std::string>{"A.OnDisable", "A.OnDestroy"}));
    EXPECT_FALSE(ref);
    // Destroying a component must leave its object alive.
    EXPECT_TRUE(go->IsAlive());
}

TEST(Scene, ComponentsAddedInAwakeAreAwakeAtOnce) {
    struct Adder : Component {
        std::vector<std::string>* log;
        explicit Adder(std::vector<std::string>* l) : log(l) {}
        void Awake() override {
            // The nested call runs Awake and OnEnable of the new component before it returns,
            // which is why both precede "Adder.Awake done" in the log.
            gameObject().AddComponent<Named>(log);
            log->push_back("Adder.Awake done");
        }
    };
    std::vector<std::string> log;
    Scene scene;
    GameObject* go = scene.CreateGameObject("A");
    go->AddComponent<Adder>(&log);
    EXPECT_EQ(log, (std::vector<std::string>{"A.Awake", "A.OnEnable", "Adder.Awake done"}));
    scene.RunStart();
    scene.RunUpdate();
    EXPECT_EQ(log.back(), "A.Update");
}

TEST(Scene, SetActiveFromInsideOnEnableWins) {
    struct SelfOff : Component {
        void OnEnable() override { gameObject().SetActive(false); }
    };
    std::vector<std::string> log;
    Scene scene;
    GameObject* parent = scene.CreateGameObject("P");
    parent->SetActive(false);
    GameObject* child = scene.CreateGameObject("C", &parent->transform());
    // Added first so that its OnEnable switches the parent off before the Named components on the
    // parent and the child get their turn to wake.
    parent->AddComponent<SelfOff>();
    parent->AddComponent<Named>(&log);
    child->AddComponent<Named>(&log);
    parent->SetActive(true);
    // The inner SetActive(false) runs during the outer SetActive(true), and the outer call must
    // not overwrite it when it continues.
    EXPECT_FALSE(parent->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(log.empty()) << "nothing after the switch-off may wake";
    // Later phases must not wake them either; the interrupted activation is dropped, not
    // postponed.
    scene.RunStart();
    scene.RunUpdate();
    EXPECT_TRUE(log.empty());
}

TEST(Scene, FindByPathOrName) {
    Scene scene;
    GameObject* canvas = scene.CreateGameObject("Canvas");
    GameObject* panel = scene.CreateGameObject("Panel", &canvas->transform());
    GameObject* button = scene.CreateGameObject("Button", &panel->transform());
    GameObject* other = scene.CreateGameObject("Canvas");
    GameObject* otherButton = scene.CreateGameObject("Only", &other->transform());
    struct Case {
        const char* query;
        GameObject* expected;
    };
    // A plain name matches at any depth, but a leading slash allows only roots, so "/Panel" finds
    // nothing. Two roots are called "Canvas": "/Canvas" gives the first, while "Canvas/Only" must
    // move on to the second because the first has no such child.
    for (const Case& c :
         {Case{"Canvas/Panel/Button", button}, Case{"Button", button}, Case{"/Canvas", canvas}, Case{"/Panel", nullptr},
          Case{"Canvas/Only", otherButton}, Case{"Canvas/Nope", nullptr}, Case{"", nullptr}}) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(scene.Find(c.query), c.expected);
    }
    EXPECT_EQ(button->Path(), "Canvas/Panel/Button");
}

TEST(Scene, DelayedDestroyRunsOnScaledGameTime) {
    Scene scene;
    FrameDriver driver(scene);
    GameObject* note = scene.CreateGameObject("Note");
    Ref<GameObject> ref = note;
    scene.Destroy(note, 0.5f);
    // 14 frames of 1/30 s are about 0.467 s, just short of the delay; the next step reaches 0.5 s.
    driver.Run(14);
    EXPECT_TRUE(ref);
    driver.Step(1 / 30.f);
    EXPECT_FALSE(ref) << "gone at the end of the 15th frame";

    GameObject* paused = scene.CreateGameObject("Paused");
    Ref<GameObject> pausedRef = paused;
    scene.Destroy(paused, 0.1f);
    // Ten frames at scale 0 use up none of the 0.1 s, so the object still needs 3 frames after
    // time resumes.
    Time::SetTimeScale(0);
    driver.Run(10);
    EXPECT_TRUE(pausedRef);
    Time::SetTimeScale(1);
    driver.Run(3);
    EXPECT_FALSE(pausedRef);
}
