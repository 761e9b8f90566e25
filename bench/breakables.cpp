// Breaking objects live: the cut of a whole mesh into up to 16 convex pieces (planes, caps,
// piece objects with renderers, hull colliders and bodies), and the physics step after it that
// builds the pieces' hulls. The target: a 16-piece cut within 5 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "production/MeshDestroy.h"

using Game::FreakObjects::MeshDestroy;

namespace {

using Clock = std::chrono::steady_clock;

// Takes its samples by value, so sorting leaves the caller's order alone. The index p * (n - 1) is
// cut to a whole number: with 200 runs, p = 0.9 gives 179.1 and so sample 179, with no
// interpolation. v needs at least one sample, and p must lie between 0 and 1.
double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

// Times are in milliseconds. pieces is the mean over the runs, while triangles counts the source
// mesh before the cut.
struct Result {
    double cutP50, cutP90, stepP50;
    double pieces;
    std::size_t triangles;
};

// A fresh scene per run, as a game meets one breakable at a time.
Result Measure(MeshKind kind, int cascades, int iterations, int runs) {
    std::vector<double> cut, step;
    double pieces = 0;
    std::size_t triangles = Mesh::Procedural(kind)->TriangleCount();
    for (int r = 0; r < runs; ++r) {
        // Each run has its own seed, and every case goes through the same seeds 1 to runs, so
        // results can be repeated and compared.
        Random::InitState(r + 1);
        Scene scene;
        Scene::SetCurrent(&scene);
        PhysicsWorld world(scene);
        scene.CreateGameObject("Floor")->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        GameObject* go = scene.CreateGameObject("Crate");
        go->transform().SetPosition({0, 2, 0});
        auto* mr = go->AddComponent<MeshRenderer>(Mesh::Procedural(kind), std::make_shared<Material>());
        auto* cutter = go->AddComponent<MeshDestroy>();
        cutter->meshFilter = mr;
        cutter->cutCascades = cascades;
        cutter->iterationCount = iterations;
        cutter->explodeForce = 2.0f;
        // Steps once before the clock starts, so the first step with the new floor and crate is
        // charged neither to the cut nor to the step timed after it.
        world.Step(0.02f);
        const auto t0 = Clock::now();
        cutter->DestroyMesh();
        const auto t1 = Clock::now();
        world.Step(0.02f);
        const auto t2 = Clock::now();
        cut.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        step.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        pieces += static_cast<double>(cutter->newObjects.size());
        // Clears the current scene while it still exists, because the local one is destroyed at
        // the end of this pass and the pointer would dangle.
        Scene::SetCurrent(nullptr);
    }
    return {Percentile(cut, 0.5), Percentile(cut, 0.9), Percentile(step, 0.5), pieces / runs, triangles};
}

}  // namespace

int main() {
    constexpr int kRuns = 200;
    constexpr double kBudgetMs = 5.0;
    struct Case {
        const char* label;
        MeshKind kind;
        // Labels give these two in the same order, cascades then iterations. Their product is 4 in
        // all the cases below.
        int cascades, iterations;
    };
    double worst = 0;
    double worstPieces = 0;
    for (const Case c : {Case{"box 2x2", MeshKind::Box, 2, 2}, Case{"box 4x1", MeshKind::Box, 4, 1},
                         Case{"sphere 2x2", MeshKind::Sphere, 2, 2}, Case{"sphere 4x1", MeshKind::Sphere, 4, 1}}) {
        const Result r = Measure(c.kind, c.cascades, c.iterations, kRuns);
        std::printf(
            "breakables: %-10s source_triangles=%zu pieces_mean=%.1f cut_ms_p50=%.3f cut_ms_p90=%.3f "
            "next_step_ms_p50=%.3f\n",
            c.label, r.triangles, r.pieces, r.cutP50, r.cutP90, r.stepP50);
        // worstPieces follows the slowest case, so it is that case's mean and not the largest mean
        // of all.
        if (r.cutP90 > worst) {
            worst = r.cutP90;
            worstPieces = r.pieces;
        }
    }
    std::printf("breakables: cut into up to 16 pieces worst_p90_ms=%.3f (pieces_mean=%.1f) budget_ms=%.1f %s\n", worst,
                worstPieces, kBudgetMs, worst <= kBudgetMs ? "within" : "OVER");
    // The verdict compares the slowest 90th percentile with the budget and is only printed; the
    // exit code is 0 either way.
    return 0;
}
