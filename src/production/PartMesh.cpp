/*
 * Collects the triangles of one cut piece and turns them into a scene object with its own mesh,
 * collider and body. AddTriangle feeds the working lists and the box; FillArrays copies those
 * lists to the finished arrays, which TriangleCount, Volume and MakePieceObject read. FillArrays
 * must therefore run after the last AddTriangle and before those three, or they work on stale or
 * empty data.
 */
#include "production/PartMesh.h"
#include "core/Extansions.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "production/ObjectData.h"

namespace Game::FreakObjects {

void PartMesh::AddTriangle(int submesh, const glm::vec3& vert1, const glm::vec3& vert2, const glm::vec3& vert3,
                           const glm::vec3& normal1, const glm::vec3& normal2, const glm::vec3& normal3,
                           const glm::vec2& uv1, const glm::vec2& uv2, const glm::vec2& uv3) {
    if (submesh < 0) return;
    while (static_cast<int>(_Triangles_.size()) <= submesh) _Triangles_.emplace_back();
    auto& list = _Triangles_[static_cast<std::size_t>(submesh)];
    // Taken before the vertices go in: with 6 vertices present, the new triangle gets indices 6, 7
    // and 8. No vertex is shared, so neighbouring triangles can keep different normals and UVs.
    const auto first = static_cast<std::uint32_t>(_Verticies_.size());
    list.insert(list.end(), {first, first + 1, first + 2});
    _Verticies_.insert(_Verticies_.end(), {vert1, vert2, vert3});
    _Normals_.insert(_Normals_.end(), {normal1, normal2, normal3});
    _UVs_.insert(_UVs_.end(), {uv1, uv2, uv3});
    if (!hasBounds) {
        Bounds.min = Bounds.max = vert1;
        hasBounds = true;
    }
    Bounds.Encapsulate(vert1);
    Bounds.Encapsulate(vert2);
    Bounds.Encapsulate(vert3);
}

void PartMesh::FillArrays() {
    Vertices = _Verticies_;
    Normals = _Normals_;
    Triangles = _Triangles_;
    UV = _UVs_;
}

std::size_t PartMesh::TriangleCount() const {
    std::size_t n = 0;
    for (const auto& t : Triangles) n += t.size() / 3;
    return n;
}

// Adds signed tetrahedra from the origin to each triangle. On a closed mesh the parts outside the
// shape cancel, so the origin may lie anywhere, and the final abs makes the winding direction
// irrelevant.
float PartMesh::Volume() const {
    float v = 0.0f;
    for (const auto& list : Triangles)
        for (std::size_t i = 0; i + 2 < list.size(); i += 3)
            v += Extansions::SignedVolumeOfTriangle(Vertices[list[i]], Vertices[list[i + 1]], Vertices[list[i + 2]]);
    return std::abs(v);
}

namespace {

// The centre of mass of a closed mesh (tetrahedra from the origin), or its box's centre when the
// mesh encloses nothing.
glm::vec3 CentreOfMass(const PartMesh& part) {
    glm::vec3 sum(0.0f);
    float total = 0.0f;
    for (const auto& list : part.Triangles)
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
            const glm::vec3 &a = part.Vertices[list[i]], &b = part.Vertices[list[i + 1]],
                            &c = part.Vertices[list[i + 2]];
            const float v = Extansions::SignedVolumeOfTriangle(a, b, c);
            // (a + b + c) / 4 is the centroid of a tetrahedron whose fourth corner is the origin.
            // Inward winding flips the sign of both sum and total, which cancels in the division.
            sum += v * (a + b + c) * 0.25f;
            total += v;
        }
    if (std::abs(total) < 1e-12f) return part.Bounds.center();
    return sum / total;
}

}  // namespace

std::shared_ptr<ObjectData> PartMesh::MakePieceObject(ObjectData& original, Transform* parent, float minVolume) {
    GameObject* source = original.gameObject();
    MeshRenderer* look = original.renderer.Get() ? original.renderer.Get() : original.meshFilter.Get();
    const float sourceVolume = original.Volume();
    // Measured before anything is made: a sliver would be hidden at once.
    const float volume = Volume();
    // Written as a negated comparison so that a NaN source volume is refused too; past this line
    // the division for the mass is valid.
    if (!source || volume < minVolume || !(sourceVolume > 0.0f)) return nullptr;

    const glm::vec3 centre = CentreOfMass(*this);
    auto mesh = std::make_shared<Mesh>();
    const MeshRenderer* holder = original.meshFilter.Get();
    mesh->name = holder && holder->sharedMesh ? holder->sharedMesh->name : source->name;
    mesh->vertices.reserve(Vertices.size());
    // Vertices move by -centre and the object is placed at the transformed centre below, so the
    // piece appears exactly where it was cut.
    for (const glm::vec3& v : Vertices) mesh->vertices.push_back(v - centre);
    mesh->normals = Normals;
    mesh->uv = UV;
    mesh->triangles = Triangles;
    mesh->RecalculateBounds();

    const Transform& from = source->transform();
    GameObject* go = source->scene().CreateGameObject(source->name);
    go->transform().SetPosition(from.TransformPoint(centre));
    go->transform().SetRotation(from.rotation());
    // The source's world scale becomes the local scale, so it is set before a parent is attached.
    go->transform().SetLocalScale(from.lossyScale());
    if (parent) go->transform().SetParent(parent, true);
    auto* renderer = go->AddComponent<MeshRenderer>(mesh, nullptr);
    if (look) {
        renderer->materials = look->materials;
        renderer->castShadows = look->castShadows;
        renderer->receiveShadows = look->receiveShadows;
    }
    go->AddComponent<MeshCollider>()->SetMesh(*mesh);
    auto* body = go->AddComponent<Rigidbody>();
    // Mass is shared by volume: a piece of 2 from a source of volume 8 and mass 12 weighs 3.
    const float pieceMass = volume * original.Mass() / sourceVolume;
    body->SetMass(pieceMass);
    gameObject = go;
    return std::make_shared<ObjectData>(renderer, renderer, body, pieceMass, volume);
}

}  // namespace Game::FreakObjects
