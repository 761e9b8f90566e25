// A carrier with a carried stack in a headless physics scene, and a minimal item that lands on demand.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <vector>
#include "core/Resource.h"
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/TextMesh.h"
#include "platform/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/TweenEngine.h"
#include "player/CryptoColumn.h"
#include "player/DollarColumn.h"
#include "player/IStackable.h"
#include "player/MultiColumnJointStack.h"
#include "player/StackCounter.h"

// Lands when the test says so: flights are other code's business.
class TestItem : public Component, public IStackable {
public:
    explicit TestItem(Resource* kind) : _kind(kind) {}
    Transform& GetTransform() override { return transform(); }
    // The item sits in its slot from the start of the flight; only the end of the flight is held
    // back, until Land. A test can therefore look at the state in between.
    void MoveToStackAnimation(Transform& slot, std::function<void()> onAnimEnd) override {
        transform().SetParent(&slot, false);
        transform().SetLocalPosition(glm::vec3(0));
        _pending = std::move(onAnimEnd);
        ++flightsOn;
    }
    // The mirror of the flight onto the stack: the item is moved to its target at once and the
    // callback waits for Land.
    void RemoveFromStackAnimation(Transform& parent, glm::vec3 localPosition,
                                  std::function<void()> onAnimEnd) override {
        // The item may have been hidden while it was on the stack, and it has to be visible for
        // its flight away.
        gameObject().SetActive(true);
        transform().SetParent(&parent, false);
        transform().SetLocalPosition(localPosition);
        _pending = std::move(onAnimEnd);
        ++flightsOff;
    }
    Resource* GetResource() const override { return _kind; }
    // The callback is moved out before it is called, and a moved-from function has no defined
    // content, so it is cleared explicitly. Landing twice, or with no callback given, does
    // nothing.
    void Land() {
        if (auto f = std::move(_pending)) f();
        _pending = nullptr;
    }
    // Counts of flights started, not finished; zero proves that a refused item was never touched.
    int flightsOn = 0, flightsOff = 0;

private:
    Resource* _kind;
    std::function<void()> _pending;
};

// Members are built in the order written, and that order matters: the physics world and driver
// need the scene, the stack object needs the carrier, and the stack needs its object. Tests fill
// in the column templates and then call Init themselves.
struct StackWorld {
    Scene scene;
    PhysicsWorld world{scene};
    FrameDriver driver{scene};
    Resource bitcoin{"Bitcoin", "btc"};
    Resource ethereum{"Ethereum", "eth"};
    Resource dollar{"Dollar", "usd"};
    GameObject* carrier = scene.CreateGameObject("Player");
    GameObject* stackObject = scene.CreateGameObject("Stack", &carrier->transform());
    MultiColumnJointStack* stack = stackObject->AddComponent<MultiColumnJointStack>();

    StackWorld() {
        Scene::SetCurrent(&scene);
        driver.AddFixedHook([this](float dt) { world.Step(dt); });
        // Order 10 puts the tweens after the physics step, which runs at the default order, so
        // they see the positions of the current step.
        driver.AddFixedHook([](float dt) { TweenEngine::UpdateFixed(dt); }, 10);
        driver.AddFrameHook([](float dt, float udt) { TweenEngine::UpdateFrame(dt, udt); });
        // Items lie 0.3 apart upwards and neighbouring columns 1 apart; the tests' expected
        // positions are worked out from these two.
        stack->OffsetBetweenColumnItems = {0, 0.3f, 0};
        stack->DistBetweenColumns = 1;
    }
    // The tween engine is static and would keep tweens aimed at objects of this scene. This body
    // runs before the members are destroyed, so the targets still exist here.
    ~StackWorld() { TweenEngine::KillAll(); }

    // Returns a recipe, not a column: nothing is created until the recipe is called with a scene
    // and parent. That is why make is captured by value. The label is a child of the column, and
    // its text is what CounterText reads.
    static Template Column(std::function<JointStackColumn*(GameObject*)> make) {
        return [make](Scene& s, Transform* parent) {
            GameObject* go = s.CreateGameObject("Column", parent);
            JointStackColumn* col = make(go);
            GameObject* label = s.CreateGameObject("Counter", &go->transform());
            col->stackCounter = label->AddComponent<StackCounter>();
            col->stackCounter->tmpCounter = label->AddComponent<TextMesh>();
            return go;
        };
    }
    static Template Crypto(std::vector<Resource*> kinds, float capacity = 10) {
        return Column([kinds, capacity](GameObject* go) {
            auto* c = go->AddComponent<CryptoColumn>();
            c->targetResources = kinds;
            c->capacity = capacity;
            return static_cast<JointStackColumn*>(c);
        });
    }
    static Template Dollars(Resource* kind, float capacity = 100) {
        return Column([kind, capacity](GameObject* go) {
            auto* c = go->AddComponent<DollarColumn>();
            c->targetResource = kind;
            c->capacity = capacity;
            return static_cast<JointStackColumn*>(c);
        });
    }

    // The object is created without a parent, so a parent found later shows that the stack
    // accepted it.
    TestItem* Item(Resource* kind) {
        GameObject* go = scene.CreateGameObject(kind->name);
        return go->AddComponent<TestItem>(kind);
    }
    // Each driver step lasts exactly one fixed step, 0.02 s, so 50 steps are one second.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) driver.Step(Time::fixedDeltaTime());
    }
    // The index is the column's present place. Columns can swap as items come and go, so it need
    // not follow the order of creation.
    std::string CounterText(int column) const {
        return stack->Columns[static_cast<std::size_t>(column)]->stackCounter->text();
    }
};
