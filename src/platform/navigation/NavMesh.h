// Where the agents of one scene may walk: baked from its floors, carved by what stands on them, walked by its crowd.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include <glm/glm.hpp>

class FrameDriver;
class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSurface;
class Scene;

struct NavMeshSettings {
    float agentRadius = 0.4f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    // Cells along one side of a tile; an obstacle change rebuilds only the tiles it touches.
    int tileSize = 32;
    int maxAgents = 64;
    int maxObstacles = 256;
};

enum class NavMeshPathStatus { Complete, Partial, Invalid };

// Whoever builds a scene creates its navigation (as it does its physics) and updates it once a
// frame (AttachTo does that). Surfaces, obstacles and agents join it when enabled and leave when
// disabled or destroyed. The mesh is baked on the first update after the surfaces changed, or
// by Bake(); obstacles are rasterised into the tiles they touch, a few tiles per update, so
// what appears or goes later (a building, a door's gate) reshapes the mesh where it stands.
// Each update: obstacle changes, then the crowd steps every agent with avoidance, then the
// agents' transforms follow.
class NavMesh {
public:
    explicit NavMesh(Scene& scene, NavMeshSettings settings = {});
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    static NavMesh* Of(const Scene& scene);
    Scene& scene() const { return *_scene; }
    const NavMeshSettings& settings() const { return _settings; }

    // Registers Update as a frame hook of the driver; returns the hook id.
    std::uint64_t AttachTo(FrameDriver& driver, int order = 5);
    void Update(float dt);

    // Builds the mesh from the enabled surfaces with every enabled obstacle carved in.
    void Bake();
    bool IsBaked() const;
    double lastBakeMilliseconds() const { return _lastBakeMs; }
    // Carves every pending obstacle change now instead of over the next updates.
    void ApplyObstacleChanges();

    // The corners of the way from one point to another (start excluded, end included). Partial:
    // no way leads there, the corners end as close as the mesh comes.
    NavMeshPathStatus CalculatePath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners);
    // The nearest point of the mesh within maxDistance (in every direction) of the point.
    bool SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3* hit);
    // Every polygon edge as a pair of points, for the debug view.
    void DebugEdges(std::vector<glm::vec3>& segments) const;
    int PolygonCount() const;
    int ObstacleCount() const;
    int AgentCount() const;

private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;
    friend class NavMeshSurface;
    struct Impl;

    void Register(NavMeshSurface* surface);
    void Unregister(NavMeshSurface* surface);
    void Register(NavMeshObstacle* obstacle);
    void Unregister(NavMeshObstacle* obstacle);
    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);
    // Agent requests, by the agent's crowd slot.
    bool RequestMove(NavMeshAgent* agent, const glm::vec3& target);
    void ResetMove(NavMeshAgent* agent);
    bool WarpAgent(NavMeshAgent* agent, const glm::vec3& position);
    void EnsureBaked();

    Scene* _scene;
    NavMeshSettings _settings;
    std::unique_ptr<Impl> _impl;
    double _lastBakeMs = 0;
};
