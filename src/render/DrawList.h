// What one frame draws, worked out from the scene and the camera without touching OpenGL.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>
#include <glm/glm.hpp>

class Scene;
class Camera;
class Mesh;
class MeshRenderer;
class TextMesh;
class ParticleEffect;
class Light;

// Collect walks the scene for what is drawn; Build leaves out what the camera cannot see and
// sorts the rest into instanced batches (same mesh, submesh and pass next to each other). The
// vectors are kept between frames so a warmed-up frame allocates nothing.
class DrawList {
public:
    // One instance's attributes, in the layout the lit, depth and planar programs read.
    struct Instance {
        glm::vec4 m0, m1, m2, m3;
        glm::vec4 color;
        glm::vec4 params;  // glossiness, dissolve, receive shadows, unused
        glm::vec4 emission;
    };
    // Instances [first, first + count) drawn with one submesh of one mesh.
    struct Batch {
        const Mesh* mesh;
        int submesh;
        bool transparent;
        // Drawn into the shadow pass: a caster whose shadow may be in view.
        bool castShadows;
        bool dissolve;
        // The floor and what lies flat on it: shaded last, casts nothing.
        bool ground;
        // Drawn in the colour passes; false for a caster seen only through its shadow.
        bool visible;
        std::uint32_t first;
        std::uint32_t count;
    };
    struct ParticleInstance {
        glm::vec4 positionSize;
        glm::vec4 color;
    };

    // Depth-first over active objects and enabled components; inactive branches are skipped whole.
    void Collect(Scene& scene);
    // Culls against the camera's view and sorts: opaque before see-through, the ground after
    // what stands on it, near first inside an opaque batch and far first inside a see-through one.
    // shadowPlaneHeight: the floor's height, below which nothing casts.
    void Build(const Camera& camera, const glm::vec3& lightDir, float shadowPlaneHeight);

    // The mesh renderers Collect found, before culling (each needs its mesh on the GPU).
    const std::vector<const MeshRenderer*>& renderers() const { return _renderers; }
    const std::vector<Instance>& instances() const { return _instances; }
    const std::vector<Batch>& batches() const { return _batches; }
    const std::vector<const TextMesh*>& texts() const { return _texts; }
    const std::vector<ParticleInstance>& particles() const { return _particles; }
    // The first directional light, if any.
    const Light* sun() const { return _sun; }

private:
    struct Pending {
        const Mesh* mesh;
        std::uint32_t meshOrder;
        int submesh;
        bool transparent;
        bool castShadows;
        bool dissolve;
        bool ground;
        bool visible;
        float top;
        float depth;
        Instance instance;
        int order;  // position in the scene's order, which ties keep
    };
    std::uint32_t OrderOf(const Mesh* mesh);

    std::vector<const MeshRenderer*> _renderers;
    std::vector<const TextMesh*> _texts;
    std::vector<const ParticleEffect*> _effects;
    const Light* _sun = nullptr;
    // Meshes in the order first seen: batches of different meshes keep a stable order.
    std::unordered_map<const Mesh*, std::uint32_t> _meshOrder;
    std::vector<Pending> _pending;
    std::vector<Instance> _instances;
    std::vector<Batch> _batches;
    std::vector<ParticleInstance> _particles;
};
