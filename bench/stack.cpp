// Carried stacks under load: three carriers with sixteen sprung columns each, walking and stopping.
// Also compares the two hinge solvers on one six-item column (lean, limits, settling, cost).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>
#include <fmt/format.h>
#include "core/Resource.h"
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/TweenEngine.h"
#include "player/CryptoColumn.h"
#include "player/IStackable.h"
#include "player/MultiColumnJointStack.h"

namespace {
// Both moves finish inside the call: they set the parent and local position, then run the callback
// at once if there is one. No tween of the item's own is added to what the bench measures.
class BenchItem : public Component, public IStackable {
public:
    explicit BenchItem(Resource* kind) : _kind(kind) {}
    Transform& GetTransform() override { return transform(); }
    void MoveToStackAnimation(Transform& slot, std::function<void()> onAnimEnd) override {
        transform().SetParent(&slot, false);
        transform().SetLocalPosition(glm::vec3(0));
        if (onAnimEnd) onAnimEnd();
    }
    void RemoveFromStackAnimation(Transform& parent, glm::vec3 p, std::function<void()> onAnimEnd) override {
        transform().SetParent(&parent, false);
        transform().SetLocalPosition(p);
        if (onAnimEnd) onAnimEnd();
    }
    Resource* GetResource() const override { return _kind; }

private:
    // Borrowed. It points into the caller's vector of kinds, which must not be resized while items
    // are in use.
    Resource* _kind;
};

// Returns a factory that captures only the pointer to the kind and builds a new column object on
// each call. The capacity of 100 is far above the six items the bench puts in a column.
Template Column(Resource* kind) {
    return [kind](Scene& s, Transform* parent) {
        GameObject* go = s.CreateGameObject("Column", parent);
        auto* c = go->AddComponent<CryptoColumn>();
        c->targetResources = {kind};
        c->capacity = 100;
        return go;
    };
}

// Column c and its items share kinds[c], so kinds needs at least as many entries as there are
// columns. The carrier comes back through the reference and the stack, which is its child, as the
// result.
MultiColumnJointStack* MakeCarrier(Scene& scene, GameObject*& carrier, std::vector<Resource>& kinds, int columns,
                                   int items) {
    carrier = scene.CreateGameObject("Carrier");
    GameObject* so = scene.CreateGameObject("Stack", &carrier->transform());
    auto* stack = so->AddComponent<MultiColumnJointStack>();
    stack->OffsetBetweenColumnItems = {0, 0.3f, 0};
    stack->DistBetweenColumns = 0.6f;
    for (int c = 0; c < columns; ++c) stack->countingColumns.push_back(Column(&kinds[static_cast<std::size_t>(c)]));
    stack->Init(&carrier->transform());
    for (int c = 0; c < columns; ++c)
        for (int i = 0; i < items; ++i) {
            GameObject* go = scene.CreateGameObject("Item");
            stack->AddItemToStack(go->AddComponent<BenchItem>(&kinds[static_cast<std::size_t>(c)]), nullptr);
        }
    return stack;
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

// One six-item column: walk sideways 1 s at 6 m/s, stop, watch 4 s.
void CompareSolver(HingeSolver solver, const char* label) {
    // Has to be set before MakeCarrier builds the column, so that its hinges are created under
    // this default.
    HingeJoint::defaultSolver = solver;
    Scene scene;
    Scene::SetCurrent(&scene);
    PhysicsWorld world(scene);
    std::vector<Resource> kinds(1);
    GameObject* carrier = nullptr;
    MultiColumnJointStack* stack = MakeCarrier(scene, carrier, kinds, 1, 6);
    JointStackColumn* col = stack->Columns[0];
    // Index 0 is the hinge on the base slot and index i + 1 the one on slot i. The top slot is
    // left out because nothing stands on it, so there are as many hinges as slots and index i
    // matches bend(i).
    std::vector<HingeJoint*> hinges{col->BaseSlot()->position->gameObject().GetComponent<HingeJoint>()};
    for (std::size_t i = 0; i + 1 < col->Slots.size(); ++i)
        hinges.push_back(col->Slots[i]->position->gameObject().GetComponent<HingeJoint>());
    // Bend read from the poses, the same way for both solvers.
    auto bend = [&](std::size_t i) {
        Transform& lower = i == 0 ? col->BaseSlot()->position->gameObject().transform() : *col->Slots[i - 1]->position;
        Transform& upper = *col->Slots[i]->position;
        // The upper slot's rotation as seen from the one below. Walking along x tips the column
        // about z, and a turn by angle a about z has z = sin(a/2) and w = cos(a/2), so doubling
        // atan2 gives a back: 0.087 and 0.996 give 10 degrees.
        const glm::quat rel = glm::inverse(lower.rotation()) * upper.rotation();
        return glm::degrees(2.0f * std::atan2(rel.z, rel.w));
    };
    std::vector<double> costs;
    float worst = 0, peak = 0, peakSway = 0;
    int settledAt = -1;
    // At 0.02 s a step: 0.5 s standing, 1 s walking, then 4 s of watching.
    for (int step = 0; step < 25 + 50 + 200; ++step) {
        if (step >= 25 && step < 75) carrier->transform().Translate({6 * 0.02f, 0, 0});
        const auto t0 = std::chrono::steady_clock::now();
        world.Step(0.02f);
        costs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        float m = 0;
        for (std::size_t i = 0; i < hinges.size(); ++i) m = std::max(m, std::fabs(bend(i)));
        // worst covers the whole run, including the first half second at rest; peak starts only
        // when the walk does.
        worst = std::max(worst, m);
        if (step >= 25) peak = std::max(peak, m);
        const glm::vec3 off = col->Slots.back()->position->position() - col->BaseSlot()->position->position();
        peakSway = std::max(peakSway, std::fabs(off.x));
        // Keeps the first step of the latest unbroken stretch with every bend under half a degree.
        // Still from 30, bent at 45 and still from 46 to the end gives 46, printed as 0.92 s. If
        // the last step is bent it stays -1, printed as "never".
        if (step >= 75) {
            const bool still = m < 0.5f;
            if (!still) settledAt = -1;
            else if (settledAt < 0) settledAt = step - 75;
        }
    }
    const glm::vec3 top = col->Slots.back()->position->position() - col->BaseSlot()->position->position();
    std::printf(
        "solver %-10s peak_bend_deg=%.2f worst_bend_deg=%.2f (limit 10) peak_top_sway_m=%.3f settle_s=%s "
        "rest_top_offset=(%.3f, %.3f) step_us_p50=%.1f\n",
        label, peak, worst, peakSway, settledAt < 0 ? "never" : fmt::format("{:.2f}", settledAt * 0.02f).c_str(), top.x,
        top.y, Percentile(costs, 0.5));
    // The default is shared by the whole program, so it is put back for the carriers that main
    // builds afterwards.
    HingeJoint::defaultSolver = HingeSolver::SpringChain;
    // The tween engine outlives this scene, so its tweens are ended before the objects here are
    // destroyed.
    TweenEngine::KillAll();
}
}  // namespace

int main() {
    CompareSolver(HingeSolver::SpringChain, "chain");
    CompareSolver(HingeSolver::Constraint, "constraint");

    Scene scene;
    Scene::SetCurrent(&scene);
    PhysicsWorld world(scene);
    // Sized once and shared by all three carriers; columns and items keep pointers to its
    // elements.
    std::vector<Resource> kinds(16);
    std::vector<GameObject*> carriers(3);
    for (int c = 0; c < 3; ++c) {
        MakeCarrier(scene, carriers[static_cast<std::size_t>(c)], kinds, 16, 6);
        carriers[static_cast<std::size_t>(c)]->transform().SetPosition({c * 15.0f, 0, 0});
    }
    std::vector<double> costs;
    const int steps = 1500;
    for (int s = 0; s < steps; ++s) {
        // Walk 1 s, stand 0.6 s, turning a quarter each time; the carriers out of phase.
        for (int c = 0; c < 3; ++c) {
            // A cycle is 80 steps, 50 walking and 30 standing, and each carrier runs 27 steps
            // ahead of the one before. At step 30 carrier 0 walks (phase 30), carrier 1 stands
            // (57) and carrier 2 is already on its next leg (84, so phase 4).
            const int phase = (s + c * 27) % 80;
            const int leg = ((s + c * 27) / 80) % 4;
            if (phase < 50) {
                const float a = glm::radians(90.0f * static_cast<float>(leg));
                Transform& t = carriers[static_cast<std::size_t>(c)]->transform();
                // Set from the leg number rather than added to, so repeating it every step of a
                // leg does not keep turning the carrier.
                t.SetRotation(glm::angleAxis(a, glm::vec3(0, 1, 0)));
                t.Translate(t.forward() * (5.0f * 0.02f));
            }
        }
        const auto t0 = std::chrono::steady_clock::now();
        world.Step(0.02f);
        costs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    // Printed before the floor and coins exist, so the body count is that of the carriers and
    // their stacks alone.
    std::printf("stack: bodies=%d steps=%d p90_us=%.1f\n", world.BodyCount(), steps, Percentile(costs, 0.9));

    // The same carriers beside a storage of loose coins, one coin picked up or dropped back every step.
    GameObject* floor = scene.CreateGameObject("Floor");
    // Half the box's height below zero, which puts its top face at y = 0, where the lowest coins
    // rest.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({80, 1, 80});
    // Content's layers: item bodies on 8, their pick-up zones on 9; zones meet neither each other nor item bodies.
    PhysicsWorld::IgnoreLayerCollision(9, 9);
    PhysicsWorld::IgnoreLayerCollision(8, 9);
    std::vector<GameObject*> coins;
    for (int i = 0; i < 120; ++i) {
        GameObject* coin = scene.CreateGameObject("Coin");
        coin->tag = "Resource";
        coin->layer = 8;
        // Twelve layers of ten. Coin 37 gets x = -7.2 and y = 0.41. The spacing leaves small gaps,
        // 0.1 sideways and 0.02 between layers, so no coins start out overlapping.
        coin->transform().SetPosition(
            {-10.0f + static_cast<float>(i % 10) * 0.4f, 0.05f + static_cast<float>(i / 10) * 0.12f, -10});
        coin->AddComponent<BoxCollider>()->SetSize({0.3f, 0.1f, 0.3f});
        coin->AddComponent<Rigidbody>()->SetContinuousCollision(true);
        GameObject* pick = scene.CreateGameObject("Pick", &coin->transform());
        pick->layer = 9;  // pick-up zones do not test each other
        auto* trigger = pick->AddComponent<BoxCollider>();
        trigger->SetSize({0.5f, 0.3f, 0.5f});
        trigger->SetIsTrigger(true);
        coins.push_back(coin);
    }
    std::vector<double> churn;
    for (int s = 0; s < 1500; ++s) {
        for (int c = 0; c < 3; ++c) {
            const int phase = (s + c * 27) % 80;
            if (phase < 50) {
                // Walks on in whatever direction the first run left; there is no turning here.
                Transform& t = carriers[static_cast<std::size_t>(c)]->transform();
                t.Translate(t.forward() * (5.0f * 0.02f));
            }
        }
        GameObject* coin = coins[static_cast<std::size_t>(s % 120)];
        auto* rb = coin->GetComponent<Rigidbody>();
        auto* box = coin->GetComponent<BoxCollider>();
        // The collider's enabled flag is the coin's only state: disabled means it was picked up on
        // its last turn and now goes back. Coin 5 is picked up at step 5, returns at step 125 and
        // is picked up again at step 245.
        const bool picked = !box->enabled();
        box->SetEnabled(picked);
        rb->SetIsKinematic(!picked);
        // Drops the coin from a height of 3 above its first place in the row; s % 10 matches the
        // coin's own column because 120 is a multiple of 10. The switch itself is not timed, only
        // the step that has to deal with it.
        if (picked) coin->transform().SetPosition({-10.0f + static_cast<float>(s % 10) * 0.4f, 3, -10});
        const auto t0 = std::chrono::steady_clock::now();
        world.Step(0.02f);
        churn.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::printf("stack: with 120 loose coins and one pick-up per step: step_us=%.1f p90_us=%.1f\n",
                Percentile(churn, 0.5), Percentile(churn, 0.9));
    // Goes back to the first run, the carriers without coins, so this median is not comparable
    // with the churn line above it.
    std::printf("stack: step_us=%.1f\n", Percentile(costs, 0.5));
    TweenEngine::KillAll();
    return 0;
}
