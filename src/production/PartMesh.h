// A breakable piece's mesh while it is being cut: triangles are added one by one, then the
// arrays are filled and a physical piece can be made of it.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include <glm/glm.hpp>
#include "platform/Mesh.h"

class GameObject;
class Transform;

namespace Game::FreakObjects {

class ObjectData;

class PartMesh {
public:
    // Working lists (the names end in "_": a leading underscore before a capital is reserved).
    std::vector<glm::vec3> _Verticies_;
    std::vector<glm::vec3> _Normals_;
    std::vector<std::vector<std::uint32_t>> _Triangles_;
    std::vector<glm::vec2> _UVs_;

    // Finished arrays.
    std::vector<glm::vec3> Vertices;
    std::vector<glm::vec3> Normals;
    std::vector<std::vector<std::uint32_t>> Triangles;
    std::vector<glm::vec2> UV;

    // The object made from it, once made.
    GameObject* gameObject = nullptr;
    // Around the vertices added so far (empty until the first triangle).
    ::Bounds Bounds;
    bool hasBounds = false;

    void AddTriangle(int submesh, const glm::vec3& vert1, const glm::vec3& vert2, const glm::vec3& vert3,
                     const glm::vec3& normal1, const glm::vec3& normal2, const glm::vec3& normal3, const glm::vec2& uv1,
                     const glm::vec2& uv2, const glm::vec2& uv3);
    void FillArrays();
    std::size_t TriangleCount() const;
    // Volume of the finished arrays, as a closed mesh.
    float Volume() const;

    // A piece object under parent with the source's pose, a renderer with its materials, a convex
    // collider and a body whose mass is its share of the source's by volume. None (and nothing
    // made) below minVolume, or when the source has no volume to share its mass by. The piece's
    // origin is its own centre of mass, so it tumbles about it.
    std::shared_ptr<ObjectData> MakePieceObject(ObjectData& original, Transform* parent, float minVolume);
};

}  // namespace Game::FreakObjects
