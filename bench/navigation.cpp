// Navigation in the default world: baking both rooms, a crowd of 20 walkers, path queries, and the
// headless frame of the fully built two-room world with every worker hired.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>
#include <unistd.h>
#include "app/GameRuntime.h"
#include "app/GameScenarioHost.h"
#include "bootstrap/GameController.h"
#include "content/DefaultWorld.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "workers/Slave.h"
#include "workers/SlaveHouse.h"
#include "world/Building.h"
#include "world/Chunk.h"

namespace {

using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

double Micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

// A point on the floor of either room.
glm::vec3 Anywhere() { return {Random::Range(-5.5f, 18.0f), 0, Random::Range(-8.5f, 8.5f)}; }

}  // namespace

int main() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bench_navigation_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Log::SetQuiet(true);
    GameRuntimeOptions options;
    options.dataDir = folder.string();
    options.seed = 1;
    GameRuntime::Configure(options);
    GameRuntime::SetWorldBuilder(&BuildDefaultWorld);

    // The whole world bought tier by tier, then every worker hired.
    auto host = std::make_unique<GameScenarioHost>();
    for (int i = 0; i < 3; ++i) host->StepFrame();
    GameController* game = host->game();
    for (Building* b : game->allBuildings) {
        b->FreeUpgrade();
        host->StepFrame();
    }
    int workers = 0;
    for (Chunk* room : game->chunks)
        for (Building* b : room->slaveHouses)
            if (auto* house = dynamic_cast<SlaveHouse*>(b))
                for (Slave* s : house->slaves) {
                    if (s->CurrentLevel() == 0) s->FreeUpgrade();
                    workers += s->IsHired() ? 1 : 0;
                }
    Scene& scene = host->scene();
    NavMesh* nav = NavMesh::Of(scene);
    // Let the obstacles of the bought buildings settle into the mesh and the workers get going.
    for (int i = 0; i < 30 * 20; ++i) host->StepFrame();

    // The headless frame: the whole game, workers walking, carrying and unloading.
    std::vector<double> frames;
    for (int i = 0; i < 30 * 30; ++i) {
        const auto t0 = Clock::now();
        host->StepFrame();
        frames.push_back(Micros(t0, Clock::now()));
    }
    const double frameMs = Percentile(frames, 0.5) / 1000.0;
    // The same world with the workers sent home, for comparison.
    std::vector<SlaveHouse*> houses;
    for (Chunk* room : game->chunks)
        for (Building* b : room->slaveHouses)
            if (auto* house = dynamic_cast<SlaveHouse*>(b)) houses.push_back(house);
    for (SlaveHouse* h : houses) h->SetActiveSlaves(false);
    for (int i = 0; i < 30 * 5; ++i) host->StepFrame();
    std::vector<double> idleFrames;
    for (int i = 0; i < 30 * 30; ++i) {
        const auto t0 = Clock::now();
        host->StepFrame();
        idleFrames.push_back(Micros(t0, Clock::now()));
    }

    // Baking both rooms with every building's obstacle carved in.
    std::vector<double> bakes;
    for (int i = 0; i < 20; ++i) {
        const auto t0 = Clock::now();
        nav->Bake();
        bakes.push_back(Micros(t0, Clock::now()) / 1000.0);
    }
    const double bakeMs = Percentile(bakes, 0.5);
    const int polygons = nav->PolygonCount();
    const int obstacles = nav->ObstacleCount();

    // Path queries: corner to corner of room 0 round its buildings, and across both rooms.
    std::vector<glm::vec3> corners;
    std::vector<double> paths, crossings;
    NavMeshPathStatus roomStatus = NavMeshPathStatus::Invalid, crossStatus = NavMeshPathStatus::Invalid;
    std::size_t roomCorners = 0, crossCorners = 0;
    for (int i = 0; i < 2000; ++i) {
        auto t0 = Clock::now();
        roomStatus = nav->CalculatePath({-5, 0, -8}, {5, 0, 8}, corners);
        paths.push_back(Micros(t0, Clock::now()));
        roomCorners = corners.size();
        t0 = Clock::now();
        crossStatus = nav->CalculatePath({-5, 0, -8}, {18, 0, 8}, corners);
        crossings.push_back(Micros(t0, Clock::now()));
        crossCorners = corners.size();
    }
    const double pathUs = Percentile(paths, 0.5);

    // A crowd of 20 walkers that pick a new spot whenever they arrive (the workers stay home).
    Random::InitState(3);
    std::vector<NavMeshAgent*> walkers;
    for (int i = 0; i < 20; ++i) {
        GameObject* go = scene.CreateGameObject("Walker");
        go->transform().SetPosition(Anywhere());
        auto* a = go->AddComponent<NavMeshAgent>();
        a->speed = 2.75f;
        walkers.push_back(a);
    }
    for (int i = 0; i < 10; ++i) nav->Update(1.0f / 30.0f);
    std::vector<double> crowd;
    for (int i = 0; i < 30 * 30; ++i) {
        for (NavMeshAgent* a : walkers)
            if (!a->hasPath()) a->SetDestination(Anywhere());
        const auto t0 = Clock::now();
        nav->Update(1.0f / 30.0f);
        crowd.push_back(Micros(t0, Clock::now()));
    }
    const double crowdUs = Percentile(crowd, 0.5);
    const int agents = nav->AgentCount();

    std::printf("navigation: world of two rooms, %d polygons, %d obstacles carved; bake p90 %.2f ms\n", polygons,
                obstacles, Percentile(bakes, 0.9));
    std::printf(
        "navigation: path across room 0 %s with %zu corners p90 %.1f us; across both rooms through the door %s "
        "with %zu corners %.1f us (p90 %.1f)\n",
        roomStatus == NavMeshPathStatus::Complete ? "complete" : "NOT complete", roomCorners, Percentile(paths, 0.9),
        crossStatus == NavMeshPathStatus::Complete ? "complete" : "NOT complete", crossCorners,
        Percentile(crossings, 0.5), Percentile(crossings, 0.9));
    std::printf(
        "navigation: crowd of %d agents p90 %.1f us; headless frame with %d workers hired p90 %.3f ms, "
        "with them sent home %.3f ms (p90 %.3f)\n",
        agents, Percentile(crowd, 0.9), workers, Percentile(frames, 0.9) / 1000.0, Percentile(idleFrames, 0.5) / 1000.0,
        Percentile(idleFrames, 0.9) / 1000.0);
    std::printf("navigation: bake_ms=%.2f crowd_us=%.1f path_us=%.1f frame_ms=%.3f\n", bakeMs, crowdUs, pathUs,
                frameMs);

    for (NavMeshAgent* a : walkers) scene.Destroy(&a->gameObject());
    Application::Quit();
    host.reset();
    std::filesystem::remove_all(folder);
    return 0;
}
