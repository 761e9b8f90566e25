/*
 * Draws the navigation mesh's edges as thin ribbons, using a MeshRenderer that Awake adds to the
 * same object and keeps disabled until the view is shown. Update watches the toggle key and, while
 * shown, calls Rebuild on a timer. SetShown also rebuilds at once, so the lines are current when
 * they appear. Rebuild refills the one Mesh handed to the renderer, reading _segments as pairs of
 * end points.
 */
#include "platform/navigation/NavMeshDebugView.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavMesh.h"

void NavMeshDebugView::Awake() {
    _mesh = std::make_shared<Mesh>();
    _mesh->name = "NavMeshEdges";
    auto material = std::make_shared<Material>(glm::vec4(0.2f, 0.9f, 1.0f, 1.0f), "NavMeshEdges");
    material->emission = glm::vec3(0.2f, 0.8f, 0.9f);
    _renderer = gameObject().AddComponent<MeshRenderer>(_mesh, material);
    _renderer->castShadows = false;
    _renderer->receiveShadows = false;
    _renderer->SetEnabled(false);
}

void NavMeshDebugView::SetShown(bool shown) {
    _shown = shown;
    if (_renderer) _renderer->SetEnabled(shown);
    if (shown) Rebuild();
}

void NavMeshDebugView::Update() {
    if (Input::GetKeyDown(toggleKey)) SetShown(!_shown);
    if (!_shown) return;
    // Unscaled time, so the refresh rate does not follow the game's time scale.
    _sinceRebuild += Time::unscaledDeltaTime();
    if (_sinceRebuild >= refreshSeconds) Rebuild();
}

void NavMeshDebugView::Rebuild() {
    _sinceRebuild = 0;
    if (!_mesh) return;
    NavMesh* nav = NavMesh::Of(scene());
    _segments.clear();
    if (nav) nav->DebugEdges(_segments);
    Mesh& m = *_mesh;
    m.vertices.clear();
    m.normals.clear();
    m.uv.clear();
    // One empty triangle list. The reference below points into it, so m.triangles must not be
    // resized while the loop runs.
    m.triangles.assign(1, {});
    auto& tris = m.triangles.front();
    // Each edge a flat ribbon lying on the mesh, seen from above.
    for (std::size_t i = 0; i + 1 < _segments.size(); i += 2) {
        const glm::vec3 a = _segments[i] + glm::vec3(0, lift, 0), b = _segments[i + 1] + glm::vec3(0, lift, 0);
        glm::vec3 along = b - a;
        along.y = 0;
        // An edge with almost no horizontal length has no sideways direction, and normalizing it
        // would divide by zero.
        if (glm::length(along) < 1e-4f) continue;
        // Half the width to each side: an edge along +x gets a side along +z of 0.025 at the
        // default width of 0.05.
        const glm::vec3 side = glm::normalize(glm::vec3(-along.z, 0, along.x)) * (lineWidth * 0.5f);
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (const glm::vec3& p : {a - side, a + side, b + side, b - side}) {
            m.vertices.push_back(p);
            m.normals.emplace_back(0, 1, 0);
            m.uv.emplace_back(0, 0);
        }
        // Wound to face up from either direction of the edge.
        const glm::vec3 n =
            glm::cross(m.vertices[base + 1] - m.vertices[base], m.vertices[base + 2] - m.vertices[base]);
        if (n.y >= 0) tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        else tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    // Also reached without a NavMesh or edges, so that the old lines disappear.
    m.RecalculateBounds();
    m.MarkChanged();
}
