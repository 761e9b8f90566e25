// Cuts an object's mesh by random planes into convex pieces with colliders and bodies, either
// live (the object breaks now) or ahead of time (the pieces wait, hidden, in a DestroyedObject).
// The mesh should be closed and convex: every piece is then closed and convex too.
#pragma once
#include <memory>
#include <vector>
#include <glm/glm.hpp>
#include "core/Vector3Clamped.h"
#include "core/Vector3Interval.h"
#include "platform/Component.h"
#include "platform/MeshRenderer.h"
#include "platform/Plane.h"
#include "platform/Ref.h"
#include "production/ObjectData.h"
#include "production/PartMesh.h"

namespace Game::FreakObjects {

class MeshDestroy : public Component {
public:
    MeshDestroy();

    // Scene data.
    // The object to cut (its shared mesh is only read) and the renderer whose materials the
    // pieces take (the same one unless set).
    Ref<MeshRenderer> meshFilter;
    Ref<MeshRenderer> meshRenderer;
    // Per-axis ranges of a cutting plane's normal before it is normalised.
    Vector3Interval clampNormalPlane;
    // Levels per pass: every level cuts every current part in two.
    int cutCascades = 1;
    // Push given to live-cut pieces, times each part's offset from the object's centre.
    float explodeForce = 0.0f;
    // The whole object's mass, shared out by volume.
    float mass = 1.0f;
    float minVolume = 0.00001f;
    // Per-axis share of a part's box kept clear of the planes' points.
    Vector3Clamped planeOffset;
    // Passes: each cuts all pieces of the previous pass again.
    int iterationCount = 1;

    // More levels than this (cascades times passes) are refused: each one doubles the pieces.
    static constexpr int kMaxCutLevels = 8;

    // The cap-building state of the current cut.
    bool edgeSet = false;
    glm::vec3 edgeVertex{0.0f};
    glm::vec2 edgeUV{0.0f};
    Plane edgePlane;

    bool _isDestroyed = false;
    // The pieces of the last pass.
    std::vector<std::shared_ptr<ObjectData>> newObjects;

    // Breaks the object now: the pieces appear beside it, pushed apart, and it hides. A second
    // call cuts those pieces again.
    void DestroyMesh();
    // Cuts ahead of time: the pieces wait, hidden, under "<name> (destroyed)" inside the mesh
    // object, and its DestroyedObject turns them loose later. Running it again replaces them.
    void DestroyMeshAheadOfTime();

    // Cuts one piece into parts placed under parent.
    void DestroyMesh(ObjectData& obj, Transform* parent, bool isFirstIteration);
    // One side of a cut: the triangles on the kept side, split ones clipped, and the cap.
    PartMesh GenerateMesh(const PartMesh& original, const Plane& plane, bool left);
    // Grows the fan that closes the cut.
    void AddEdge(int subMesh, PartMesh& partMesh, const glm::vec3& normal, const glm::vec3& vertex1,
                 const glm::vec3& vertex2, const glm::vec2& uv1, const glm::vec2& uv2);
    // Uniform in [min + o, max - o], o = |max - min| * offset * 0.5 (offset within 0..1).
    static float GetRandomOnInterval(float min, float max, float offset);

private:
    void Cut(bool editing);
    Transform* LiveParent(GameObject& cut) const;
    bool _editing = false;
};

}  // namespace Game::FreakObjects
