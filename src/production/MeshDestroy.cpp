/*
 * Breaks a mesh by repeated halving with random planes. Cut checks the request, chooses where the
 * pieces go and runs the passes: the first cuts the whole object, later ones cut what the previous
 * pass left in newObjects. For each object DestroyMesh splits the geometry level by level in
 * memory, and only the final parts become scene objects. GenerateMesh builds one half per call and
 * AddEdge closes its open side, sharing the edge fields, so halves must be built one after
 * another. The _editing flag decides between pushing pieces apart at once and leaving them at
 * rest.
 */
#include "production/MeshDestroy.h"
#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "production/DestroyedObject.h"

namespace Game::FreakObjects {

namespace {

constexpr const char* kPiecesSuffix = " (destroyed)";

Bounds MeshBounds(const Mesh& mesh) {
    Bounds b;
    if (mesh.vertices.empty()) return b;
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    b.min = b.max = mesh.vertices.front();
    for (const glm::vec3& v : mesh.vertices) b.Encapsulate(v);
    return b;
}

// Depth first: a child is tested before its own subtree, and t itself is not tested.
GameObject* FindDescendant(Transform& t, const std::string& name) {
    for (Transform* child : t.children()) {
        if (child->gameObject().name == name) return &child->gameObject();
        if (GameObject* g = FindDescendant(*child, name)) return g;
    }
    return nullptr;
}

}  // namespace

MeshDestroy::MeshDestroy()
    : clampNormalPlane(glm::vec3(-1.0f), glm::vec3(1.0f), true), planeOffset(glm::vec3(0.0f), glm::vec3(1.0f), true) {
    // With every axis running from -1 to 1, a cut can face any direction until the scene narrows
    // the ranges.
    clampNormalPlane.minValueX = clampNormalPlane.minValueY = clampNormalPlane.minValueZ = -1.0f;
    clampNormalPlane.maxValueX = clampNormalPlane.maxValueY = clampNormalPlane.maxValueZ = 1.0f;
}

float MeshDestroy::GetRandomOnInterval(float min, float max, float offset) {
    // For 0 to 10 with offset 0.4, o is 2 and the draw falls within 2 to 8; offset 1 leaves only
    // the midpoint, 5.
    const float o = std::abs(max - min) * std::clamp(offset, 0.0f, 1.0f) * 0.5f;
    return Random::Range(min + o, max - o);
}

void MeshDestroy::DestroyMesh() { Cut(false); }

void MeshDestroy::DestroyMeshAheadOfTime() { Cut(true); }

Transform* MeshDestroy::LiveParent(GameObject& cut) const {
    // The cut object hides; pieces inside it would hide with it, so they go beside it instead.
    Transform* parent = &transform();
    if (parent == &cut.transform() || parent->IsChildOf(&cut.transform())) parent = cut.transform().parent();
    return parent;
}

void MeshDestroy::Cut(bool editing) {
    MeshRenderer* holder = meshFilter.Get();
    if (!holder || !holder->sharedMesh) {
        Debug::LogWarning(name() + ": nothing to break (no mesh)");
        return;
    }
    // Levels multiply across passes: 2 cascades in 4 passes make 8 levels, up to 256 pieces, and
    // are let through, while 3 in 3 make 9 and are refused. Negative values count as zero, so two
    // of them can't multiply into a large positive number.
    if (std::max(cutCascades, 0) * std::max(iterationCount, 0) > kMaxCutLevels) {
        Debug::LogWarning(fmt::format("{}: {} cascades in {} passes would make more than {} pieces; not cut", name(),
                                      cutCascades, iterationCount, 1 << kMaxCutLevels));
        return;
    }
    _editing = editing;
    GameObject& meshObject = holder->gameObject();
    Transform* parent = LiveParent(meshObject);
    GameObject* piecesParent = nullptr;
    DestroyedObject* destroyed = nullptr;
    if (editing) {
        const std::string piecesName = meshObject.name + kPiecesSuffix;
        // Results of an earlier run go first, found by the name built above; otherwise two sets of
        // pieces would sit inside the mesh object.
        if (auto* old = meshObject.GetComponent<DestroyedObject>()) {
            scene().Destroy(old);
            if (GameObject* oldPieces = FindDescendant(meshObject.transform(), piecesName))
                scene().DestroyImmediate(oldPieces);
        }
        piecesParent = scene().CreateGameObject(piecesName);
        piecesParent->transform().SetPosition(transform().position());
        piecesParent->transform().SetRotation(transform().rotation());
        piecesParent->transform().SetParent(&meshObject.transform(), true);
        destroyed = meshObject.AddComponent<DestroyedObject>();
        // Makes the first pass start from the whole mesh again. A live call leaves the flag alone,
        // which is how a second one goes on with the existing pieces.
        _isDestroyed = false;
        parent = &piecesParent->transform();
    }
    for (int pass = 0; pass < iterationCount; ++pass) {
        if (!_isDestroyed) {
            newObjects.clear();
            _isDestroyed = true;
            ObjectData whole(holder, meshRenderer.Get() ? meshRenderer.Get() : holder, nullptr, mass);
            DestroyMesh(whole, parent, true);
        } else {
            // DestroyMesh appends to newObjects, so the old list is moved aside before it is
            // walked; growing the vector during the loop would invalidate the iteration.
            std::vector<std::shared_ptr<ObjectData>> previous = std::move(newObjects);
            newObjects.clear();
            for (const auto& piece : previous)
                if (piece) DestroyMesh(*piece, parent, false);
        }
    }
    if (editing) {
        destroyed->SetObjects(newObjects);
        piecesParent->SetActive(false);
    }
    _editing = false;
}

void MeshDestroy::DestroyMesh(ObjectData& obj, Transform* parent, bool isFirstIteration) {
    const MeshRenderer* holder = obj.meshFilter.Get();
    GameObject* cut = obj.gameObject();
    if (!holder || !holder->sharedMesh || !cut) return;
    const Mesh& mesh = *holder->sharedMesh;
    // Masses are shared out by volume: a mesh that encloses nothing has none to share.
    if (!(obj.Volume() > 0.0f)) {
        Debug::LogWarning(fmt::format("{}: the mesh of '{}' encloses no volume; not cut", name(), cut->name));
        return;
    }

    PartMesh whole;
    whole.UV = mesh.uv;
    whole.Vertices = mesh.vertices;
    whole.Normals = mesh.normals;
    // Short attribute lists are padded so every vertex index reads something.
    whole.UV.resize(whole.Vertices.size(), glm::vec2(0.0f));
    whole.Normals.resize(whole.Vertices.size(), glm::vec3(0.0f));
    whole.Triangles = mesh.triangles;
    whole.Bounds = MeshBounds(mesh);
    whole.hasBounds = !mesh.vertices.empty();

    std::vector<PartMesh> parts;
    parts.push_back(std::move(whole));
    // Each level can double the parts: 3 cascades turn one mesh into up to 8.
    for (int level = 0; level < cutCascades; ++level) {
        std::vector<PartMesh> next;
        next.reserve(parts.size() * 2);
        for (PartMesh& part : parts) {
            Bounds box = part.Bounds;
            // The margin lets a plane's point fall slightly outside the part. A box from -0.5 to
            // 0.5 widens to -0.75 to 0.75, and a planeOffset of 0.5 then narrows the draw to
            // -0.375 to 0.375.
            box.min -= glm::vec3(0.25f);
            box.max += glm::vec3(0.25f);
            // Three draws of the range, one axis of each.
            const float nx = clampNormalPlane.RandomValue().x;
            const float ny = clampNormalPlane.RandomValue().y;
            const float nz = clampNormalPlane.RandomValue().z;
            const float px = GetRandomOnInterval(box.min.x, box.max.x, planeOffset.X());
            const float py = GetRandomOnInterval(box.min.y, box.max.y, planeOffset.Y());
            const float pz = GetRandomOnInterval(box.min.z, box.max.z, planeOffset.Z());
            const Plane plane(glm::vec3(nx, ny, nz), glm::vec3(px, py, pz));
            // A normal that came out zero has no sides: the part goes on whole.
            if (!plane.IsValid()) {
                next.push_back(std::move(part));
                continue;
            }
            // Both calls read the same part and plane, so the part can't be moved into the first
            // one.
            next.push_back(GenerateMesh(part, plane, true));
            next.push_back(GenerateMesh(part, plane, false));
        }
        parts = std::move(next);
    }

    const Transform& at = transform();
    for (PartMesh& part : parts) {
        std::shared_ptr<ObjectData> piece = part.MakePieceObject(obj, parent, minVolume);
        // MakePieceObject may yield no piece, and such a part is left out of the result.
        if (!piece) continue;
        // Ahead of time nothing moves yet: the blast that frees them gives the push.
        // Each piece flies off along its offset from the cut object's centre.
        if (!_editing)
            if (Rigidbody* rb = piece->rigidbody.Get()) {
                // The push grows with distance: a piece 0.5 from the centre with an explodeForce
                // of 4 gets 2. VelocityChange disregards mass, so heavy and light pieces at equal
                // offsets are pushed alike.
                const glm::vec3 away = piece->gameObject()->transform().position() - cut->transform().position();
                rb->AddForceAtPosition(away * explodeForce, at.position(), ForceMode::VelocityChange);
            }
        newObjects.push_back(std::move(piece));
    }

    if (_editing) {
        // The first pass cuts the source object, which must survive because it holds the pieces
        // and their DestroyedObject. Later passes cut intermediate pieces, which are removed so
        // that only the final ones remain.
        if (!isFirstIteration) scene().DestroyImmediate(cut);
    } else {
        cut->SetActive(false);
    }
}

PartMesh MeshDestroy::GenerateMesh(const PartMesh& original, const Plane& plane, bool left) {
    PartMesh part;
    // One cap for the whole cut, even where it crosses several submeshes: a fan per submesh
    // would overlap the others' and leave the piece open.
    edgeSet = false;
    const std::size_t count = original.Vertices.size();
    // The cap faces out of the kept half: the half in front of the plane is closed by a face
    // looking back against the plane's normal, the other by one looking along it.
    const glm::vec3 capNormal = left ? -plane.normal : plane.normal;
    for (std::size_t sub = 0; sub < original.Triangles.size(); ++sub) {
        const auto& list = original.Triangles[sub];
        const int subMesh = static_cast<int>(sub);
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
            const std::uint32_t index[3] = {list[i], list[i + 1], list[i + 2]};
            if (index[0] >= count || index[1] >= count || index[2] >= count) continue;
            glm::vec3 v[3], n[3];
            glm::vec2 uv[3];
            for (int k = 0; k < 3; ++k) {
                v[k] = original.Vertices[index[k]];
                n[k] = index[k] < original.Normals.size() ? original.Normals[index[k]] : glm::vec3(0.0f);
                uv[k] = index[k] < original.UV.size() ? original.UV[index[k]] : glm::vec2(0.0f);
            }
            // A zero-length edge has no direction to cut along.
            if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2]) continue;
            bool side[3];
            int kept = 0;
            for (int k = 0; k < 3; ++k) {
                // True means kept, whichever half is being built. Since the two calls differ only
                // in left, each vertex is kept by exactly one of them, even one lying on the
                // plane.
                side[k] = plane.GetSide(v[k]) == left;
                kept += side[k] ? 1 : 0;
            }
            if (kept == 0) continue;
            if (kept == 3) {
                part.AddTriangle(subMesh, v[0], v[1], v[2], n[0], n[1], n[2], uv[0], uv[1], uv[2]);
                continue;
            }
            // Finds the vertex alone on its side. Taking a and b as the next two in cyclic order
            // (s = 1 gives a = 2, b = 0) preserves the winding, so the clipped triangles face the
            // same way as the original.
            const int s = side[1] == side[2] ? 0 : side[0] == side[2] ? 1 : 2;
            const int a = (s + 1) % 3, b = (s + 2) % 3;
            // Where the plane crosses the two edges from the lone vertex: the ends lie on
            // different sides, so the distances differ and the division is safe.
            const float ds = plane.GetDistanceToPoint(v[s]);
            // Distances are signed: 3 at the lone vertex and -1 at the other end give 3 / (3 + 1)
            // = 0.75, so the crossing lies three quarters of the way along. Normals and UVs are
            // blended with the same fraction.
            const float t1 = std::clamp(ds / (ds - plane.GetDistanceToPoint(v[a])), 0.0f, 1.0f);
            const float t2 = std::clamp(ds / (ds - plane.GetDistanceToPoint(v[b])), 0.0f, 1.0f);
            const glm::vec3 p1 = glm::mix(v[s], v[a], t1), p2 = glm::mix(v[s], v[b], t2);
            const glm::vec3 n1 = glm::mix(n[s], n[a], t1), n2 = glm::mix(n[s], n[b], t2);
            const glm::vec2 uv1 = glm::mix(uv[s], uv[a], t1), uv2 = glm::mix(uv[s], uv[b], t2);
            AddEdge(subMesh, part, capNormal, p1, p2, uv1, uv2);
            // One kept vertex leaves a small triangle at the lone corner. Two leave the quad p1,
            // a, b, p2, split along p1 to b. The comparisons drop triangles that shrink to nothing
            // when the plane passes through a vertex.
            if (kept == 1) {
                if (p1 != v[s] && p2 != v[s] && p1 != p2)
                    part.AddTriangle(subMesh, v[s], p1, p2, n[s], n1, n2, uv[s], uv1, uv2);
            } else {
                if (p1 != v[a]) part.AddTriangle(subMesh, p1, v[a], v[b], n1, n[a], n[b], uv1, uv[a], uv[b]);
                if (p1 != p2 && p2 != v[b]) part.AddTriangle(subMesh, p1, v[b], p2, n1, n[b], n2, uv1, uv[b], uv2);
            }
        }
    }
    part.FillArrays();
    return part;
}

void MeshDestroy::AddEdge(int subMesh, PartMesh& partMesh, const glm::vec3& normal, const glm::vec3& vertex1,
                          const glm::vec3& vertex2, const glm::vec2& uv1, const glm::vec2& uv2) {
    // The first segment only supplies the fan's corner; every later one forms a triangle with it.
    // For a square outline A, B, C, D starting with AB, the segment BC adds ABC, CD adds ACD, and
    // DA adds nothing. This fills the outline properly only if it is convex.
    if (!edgeSet) {
        edgeSet = true;
        edgeVertex = vertex1;
        edgeUV = uv1;
        return;
    }
    edgePlane = Plane::Through(edgeVertex, vertex1, vertex2);
    // A segment through the fan's corner makes a triangle of no area: nothing to close.
    if (!edgePlane.IsValid()) return;
    // Segments arrive in either direction, so the winding is settled here: the corner lies on
    // edgePlane, and stepping from it along the cap normal shows which way the triangle faces. If
    // that is the wrong way, the two ends are swapped.
    const bool side = edgePlane.GetSide(edgeVertex + normal);
    partMesh.AddTriangle(subMesh, edgeVertex, side ? vertex1 : vertex2, side ? vertex2 : vertex1, normal, normal,
                         normal, edgeUV, uv1, uv2);
}

}  // namespace Game::FreakObjects
