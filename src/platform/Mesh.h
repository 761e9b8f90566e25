// Triangle mesh data: vertices, normals, UVs and one index list per submesh.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <glm/glm.hpp>

// The low-poly shapes the game's props are made of.
enum class MeshKind { Custom, Box, Cylinder, Capsule, Sphere, Plane, Cone, Coin, Quad };

// Axis-aligned box around a set of points.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
    void Encapsulate(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

class Mesh {
public:
    std::string name;
    MeshKind kind = MeshKind::Custom;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    // One index list per submesh; triangles wind counter-clockwise seen from outside
    // (cross(b - a, c - a) points out of the surface).
    std::vector<std::vector<std::uint32_t>> triangles;
    Bounds bounds;

    int subMeshCount() const { return static_cast<int>(triangles.size()); }
    std::size_t TriangleCount() const;
    void RecalculateBounds();
    // Bumped whenever the data changes, so a drawing cache knows to upload again.
    std::uint64_t version() const { return _version; }
    void MarkChanged() { ++_version; }

    // Shared, unit-sized shape centred on the origin (the coin is a flat disc on the XZ plane).
    static std::shared_ptr<Mesh> Procedural(MeshKind kind);
    static std::unique_ptr<Mesh> Build(MeshKind kind);
    static const char* KindName(MeshKind kind);

private:
    std::uint64_t _version = 1;
};
