#include "render/DrawList.h"
#include <algorithm>
#include <cmath>
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleEffect.h"
#include "platform/Scene.h"
#include "platform/TextMesh.h"

namespace {

// The six planes of a view-projection's frustum, normals pointing inwards.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        const glm::vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i) planes[i] = p[i] / std::max(glm::length(glm::vec3(p[i])), 1e-12f);
    }
    bool Sees(const glm::vec3& c, float radius) const {
        for (const glm::vec4& pl : planes)
            if (glm::dot(glm::vec3(pl), c) + pl.w < -radius) return false;
        return true;
    }
};

}  // namespace

void DrawList::Collect(Scene& scene) {
    _renderers.clear();
    _texts.clear();
    _effects.clear();
    _sun = nullptr;
    struct Walker {
        DrawList& list;
        void Visit(GameObject& go) {
            if (!go.activeSelf()) return;
            for (auto& c : go.components()) {
                Component* comp = c.get();
                if (!comp->enabled() || !comp->IsAlive()) continue;
                if (auto* mr = dynamic_cast<const MeshRenderer*>(comp)) {
                    if (mr->sharedMesh && !mr->materials.empty()) list._renderers.push_back(mr);
                } else if (auto* tm = dynamic_cast<const TextMesh*>(comp)) {
                    if (!tm->text.empty()) list._texts.push_back(tm);
                } else if (auto* pe = dynamic_cast<const ParticleEffect*>(comp)) {
                    if (!pe->particles().empty()) list._effects.push_back(pe);
                } else if (auto* l = dynamic_cast<const Light*>(comp)) {
                    if (!list._sun && l->type == Light::Type::Directional) list._sun = l;
                }
            }
            for (Transform* child : go.transform().children()) Visit(child->gameObject());
        }
    } walker{*this};
    for (GameObject* root : scene.roots())
        if (root->IsAlive()) walker.Visit(*root);
}

std::uint32_t DrawList::OrderOf(const Mesh* mesh) {
    auto it = _meshOrder.find(mesh);
    if (it != _meshOrder.end()) return it->second;
    const auto order = static_cast<std::uint32_t>(_meshOrder.size());
    _meshOrder.emplace(mesh, order);
    return order;
}

void DrawList::Build(const Camera& camera, const glm::vec3& lightDir, float shadowPlaneHeight) {
    _pending.clear();
    // Whatever lies outside the view is left out before it costs vertex work; a caster still
    // counts while its shadow, a stretch along the light down to the floor, can be seen.
    const Frustum frustum(camera.viewProjection());
    const float shadowRun = 1.0f / std::max(-lightDir.y, 0.2f);
    const float floorTop = shadowPlaneHeight + 0.03f;
    const glm::vec3 eye = camera.transform().position();
    const glm::vec3 fwd = camera.transform().forward();
    for (const MeshRenderer* mr : _renderers) {
        const Mesh* mesh = mr->sharedMesh.get();
        const std::uint32_t meshOrder = OrderOf(mesh);
        const glm::mat4& M = mr->transform().localToWorldMatrix();
        // Floors and anything lying flat on them cannot shade the floor; as casters they
        // would cover the whole view with shadow fragments for nothing.
        const Bounds& b = mesh->bounds;
        const glm::vec3 c = b.center(), e = b.extents();
        const glm::vec3 centre = glm::vec3(M * glm::vec4(c, 1.0f));
        const float top = centre.y + std::abs(M[0].y) * e.x + std::abs(M[1].y) * e.y + std::abs(M[2].y) * e.z;
        const float radius = glm::length(glm::vec3(M[0]) * e.x) + glm::length(glm::vec3(M[1]) * e.y) +
                             glm::length(glm::vec3(M[2]) * e.z);
        const bool seen = frustum.Sees(centre, radius);
        bool shadowSeen = false;
        if (mr->castShadows && top > floorTop) {
            const float height = std::max(centre.y - shadowPlaneHeight, 0.0f) + radius;
            const glm::vec3 run = lightDir * (height * shadowRun);
            shadowSeen = frustum.Sees(centre + run * 0.5f, radius + glm::length(run) * 0.5f);
        }
        if (!seen && !shadowSeen) continue;
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            if (mesh->triangles[static_cast<std::size_t>(s)].empty()) continue;
            const std::size_t mi = std::min(static_cast<std::size_t>(s), mr->materials.size() - 1);
            const Material* mat = mr->materials[mi].get();
            if (!mat) continue;
            const float dissolve = mat->GetFloat("_Dissolve");
            if (dissolve >= 1.0f) continue;
            Instance inst{M[0],
                          M[1],
                          M[2],
                          M[3],
                          mat->color,
                          glm::vec4(mat->glossiness, dissolve, mr->receiveShadows ? 1.0f : 0.0f, 0.0f),
                          glm::vec4(mat->emission, 0.0f)};
            const float depth = glm::dot(glm::vec3(M[3]) - eye, fwd);
            const bool transparent = mat->color.w < 0.99f;
            _pending.push_back({mesh, meshOrder, s, transparent, shadowSeen, dissolve > 0.0f,
                                !transparent && top <= floorTop, seen, top, depth, inst,
                                static_cast<int>(_pending.size())});
        }
    }
    // Same mesh and submesh next to each other: one instanced draw each.
    std::sort(_pending.begin(), _pending.end(), [](const Pending& a, const Pending& b) {
        if (a.transparent != b.transparent) return !a.transparent;
        // The ground goes after everything standing on it, upper layers first (rug, floor,
        // grass): the depth test then spares shading what props and upper layers hide.
        if (a.ground != b.ground) return !a.ground;
        if (a.ground && a.top != b.top) return a.top > b.top;
        if (a.meshOrder != b.meshOrder) return a.meshOrder < b.meshOrder;
        if (a.submesh != b.submesh) return a.submesh < b.submesh;
        if (a.dissolve != b.dissolve) return !a.dissolve;
        if (a.castShadows != b.castShadows) return a.castShadows > b.castShadows;
        if (a.visible != b.visible) return a.visible > b.visible;
        // Near first inside a batch, so the depth test spares shading hidden floor; see-through
        // things far first so they blend over what is behind them.
        if (a.depth != b.depth) return a.transparent ? a.depth > b.depth : a.depth < b.depth;
        // Ties in scene order, as a stable sort would give them, without its temporary buffer.
        return a.order < b.order;
    });
    _instances.clear();
    _batches.clear();
    for (const Pending& p : _pending) {
        if (_batches.empty() || _batches.back().mesh != p.mesh || _batches.back().submesh != p.submesh ||
            _batches.back().transparent != p.transparent || _batches.back().castShadows != p.castShadows ||
            _batches.back().dissolve != p.dissolve || _batches.back().ground != p.ground ||
            _batches.back().visible != p.visible)
            _batches.push_back({p.mesh, p.submesh, p.transparent, p.castShadows, p.dissolve, p.ground, p.visible,
                                static_cast<std::uint32_t>(_instances.size()), 0});
        _instances.push_back(p.instance);
        ++_batches.back().count;
    }

    _particles.clear();
    for (const ParticleEffect* pe : _effects)
        for (const auto& p : pe->particles()) {
            const float size = pe->SizeAt(p);
            _particles.push_back({glm::vec4(p.position, size), pe->ColorAt(p)});
        }
}
