/*
 * Generates the vertices, normals, UVs and indices of the built-in shapes from formulas. Build
 * creates a mesh with one empty submesh, lets one shape function fill it through Builder, and
 * computes the bounds last, once the vertices exist. Procedural keeps one shared result per kind,
 * while Build hands the caller a fresh mesh. Shape functions give corners in whatever order is
 * handy, since Builder settles the winding from an outward direction.
 */
#include "platform/Mesh.h"
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace {

// Holds references into the mesh being built, so `idx` dangles if another submesh is appended to
// `triangles` while a Builder is in use. Vertex grows the three attribute arrays together, which
// keeps one index valid for all of them.
struct Builder {
    Mesh& m;
    std::vector<std::uint32_t>& idx;
    std::uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& t) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
        m.uv.push_back(t);
        return static_cast<std::uint32_t>(m.vertices.size() - 1);
    }
    // Emits the triangle so that it faces along its geometric normal's side of `outward`.
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& outward) {
        // Only the sign of the dot product matters, so `outward` can be rough and need not be unit
        // length. For the Plane shape the first three corners give a cross product of (0, -1, 0)
        // against an outward (0, 1, 0): the dot is -1, and b and c swap.
        const glm::vec3 n = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        if (glm::dot(n, outward) < 0) std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    }
    // Corners must run around the edge, not zigzag, because both triangles share the diagonal from
    // p[0] to p[2].
    void Quad(const std::array<glm::vec3, 4>& p, const glm::vec3& n) {
        std::uint32_t i0 = Vertex(p[0], n, {0, 0}), i1 = Vertex(p[1], n, {1, 0});
        std::uint32_t i2 = Vertex(p[2], n, {1, 1}), i3 = Vertex(p[3], n, {0, 1});
        Tri(i0, i1, i2, n);
        Tri(i0, i2, i3, n);
    }
};

constexpr float kPi = glm::pi<float>();

void BuildBox(Builder& b) {
    const float h = 0.5f;
    // Each face gets its own four vertices, 24 in all, so normals stay flat and edges hard. The
    // modulo picks the two other axes: for axis 1, u lies along z and v along x. The corner order
    // suits sign +1; for -1 Tri swaps it.
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            glm::vec3 n(0.0f);
            n[axis] = static_cast<float>(sign);
            glm::vec3 u(0.0f), v(0.0f);
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            const glm::vec3 c = n * h;
            b.Quad({c - u - v, c + u - v, c + u + v, c - u + v}, n);
        }
}

// A flat-shaded ring of side quads plus caps: the low-poly look wants hard edges on the sides
// only where the segment count is small, so normals stay smooth around the side.
void BuildCylinder(Builder& b, int segments, float radius, float halfHeight, bool caps) {
    std::vector<std::uint32_t> bottom, top;
    // Runs one step past the last segment: the closing column repeats the first position but needs
    // u = 1 instead of 0, or the texture would run backwards across the last face. 12 segments
    // give 13 columns.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec3 n(std::sin(a), 0, std::cos(a));
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        bottom.push_back(b.Vertex(n * radius + glm::vec3(0, -halfHeight, 0), n, {u, 0}));
        top.push_back(b.Vertex(n * radius + glm::vec3(0, halfHeight, 0), n, {u, 1}));
    }
    for (int i = 0; i < segments; ++i) {
        // The average of the two column normals points out through the middle of this face, which
        // is enough for Tri to choose the winding.
        const glm::vec3 mid = (b.m.normals[bottom[i]] + b.m.normals[bottom[i + 1]]) * 0.5f;
        b.Tri(bottom[i], bottom[i + 1], top[i + 1], mid);
        b.Tri(bottom[i], top[i + 1], top[i], mid);
    }
    if (!caps) return;
    for (int side = -1; side <= 1; side += 2) {
        const glm::vec3 n(0, static_cast<float>(side), 0);
        // Caps add their own centre and rim vertices, since the side's rim vertices carry sideways
        // normals and would shade the flat ends as if they were round.
        const std::uint32_t c = b.Vertex(n * halfHeight, n, {0.5f, 0.5f});
        std::vector<std::uint32_t> ring;
        for (int i = 0; i <= segments; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            const glm::vec3 p(std::sin(a) * radius, halfHeight * static_cast<float>(side), std::cos(a) * radius);
            ring.push_back(b.Vertex(p, n, {0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f}));
        }
        for (int i = 0; i < segments; ++i) b.Tri(c, ring[i], ring[i + 1], n);
    }
}

// Latitude-longitude sphere; with a non-zero stretch the two halves move apart (a capsule).
void BuildSphere(Builder& b, int segments, int rings, float radius, float stretch) {
    std::vector<std::vector<std::uint32_t>> grid;
    for (int r = 0; r <= rings; ++r) {
        const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
        const float y = std::cos(phi), s = std::sin(phi);
        // With 8 rings, rows 0 to 4 shift up and rows 5 to 8 down. The equator row counts as
        // upper, and the band below relies on that when it takes this row as its top edge.
        const float offset = (r <= rings / 2 ? stretch : -stretch);
        std::vector<std::uint32_t> row;
        for (int i = 0; i <= segments; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            // The normal comes from the unstretched unit sphere, so the vertical shift leaves the
            // shading unchanged.
            const glm::vec3 n(std::sin(a) * s, y, std::cos(a) * s);
            row.push_back(b.Vertex(n * radius + glm::vec3(0, offset, 0), n,
                                   {static_cast<float>(i) / static_cast<float>(segments),
                                    1.0f - static_cast<float>(r) / static_cast<float>(rings)}));
        }
        grid.push_back(std::move(row));
    }
    for (int r = 0; r < rings; ++r)
        for (int i = 0; i < segments; ++i) {
            const glm::vec3 out = b.m.normals[grid[r][i]] + b.m.normals[grid[r + 1][i + 1]];
            // At a pole the whole row sits on one point, so one triangle of each quad would have
            // no area. The first row skips this one and the last row skips the other: 12 segments
            // and 8 rings give 192 - 24 = 168 triangles.
            if (r != 0) b.Tri(grid[r][i], grid[r][i + 1], grid[r + 1][i + 1], out);
            if (r != rings - 1) b.Tri(grid[r][i], grid[r + 1][i + 1], grid[r + 1][i], out);
        }
    if (stretch > 0) {
        // The straight band between the two hemispheres.
        const int mid = rings / 2;
        // Copies the equator row down to y = -stretch with the same normals and UVs. For the
        // capsule the band runs from y = 0.5 to y = -0.5.
        std::vector<std::uint32_t> lo;
        for (int i = 0; i <= segments; ++i) {
            const glm::vec3 p = b.m.vertices[grid[mid][i]];
            const glm::vec3 n = b.m.normals[grid[mid][i]];
            lo.push_back(b.Vertex(glm::vec3(p.x, -stretch, p.z), n, b.m.uv[grid[mid][i]]));
        }
        for (int i = 0; i < segments; ++i) {
            const glm::vec3 out = b.m.normals[lo[i]] + b.m.normals[lo[i + 1]];
            b.Tri(lo[i], lo[i + 1], grid[mid][i + 1], out);
            b.Tri(lo[i], grid[mid][i + 1], grid[mid][i], out);
        }
    }
}

void BuildCone(Builder& b, int segments) {
    const float r = 0.5f, h = 0.5f;
    // The upward part of the side normal for an outward part of 1. Here 0.5 / 1 = 0.5, and (1,
    // 0.5) is perpendicular to the side line (-0.5, 1) from rim to tip.
    const float slope = r / (2 * h);
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const float am = (a0 + a1) * 0.5f;
        auto normalAt = [&](float a) { return glm::normalize(glm::vec3(std::sin(a), slope, std::cos(a))); };
        const std::uint32_t p0 = b.Vertex({std::sin(a0) * r, -h, std::cos(a0) * r}, normalAt(a0), {0, 0});
        const std::uint32_t p1 = b.Vertex({std::sin(a1) * r, -h, std::cos(a1) * r}, normalAt(a1), {1, 0});
        // The tip is repeated for each segment because it has no single normal; each copy takes
        // the one at its segment's middle angle.
        const std::uint32_t tip = b.Vertex({0, h, 0}, normalAt(am), {0.5f, 1});
        b.Tri(p0, p1, tip, normalAt(am));
    }
    const glm::vec3 down(0, -1, 0);
    const std::uint32_t c = b.Vertex({0, -h, 0}, down, {0.5f, 0.5f});
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const std::uint32_t p0 = b.Vertex({std::sin(a0) * r, -h, std::cos(a0) * r}, down, {0, 0});
        const std::uint32_t p1 = b.Vertex({std::sin(a1) * r, -h, std::cos(a1) * r}, down, {1, 0});
        b.Tri(c, p0, p1, down);
    }
}

}  // namespace

std::size_t Mesh::TriangleCount() const {
    std::size_t n = 0;
    // Divides per submesh, so leftover indices never combine across lists: sizes 4 and 5 count as
    // 1 + 1 = 2 triangles, not 3.
    for (auto& t : triangles) n += t.size() / 3;
    return n;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = Bounds{};
        return;
    }
    // Starts from a real vertex, because growing the default zero box would always include the
    // origin, even for a mesh far from it.
    bounds.min = bounds.max = vertices.front();
    for (auto& v : vertices) bounds.Encapsulate(v);
}

const char* Mesh::KindName(MeshKind kind) {
    switch (kind) {
        case MeshKind::Custom: return "Custom";
        case MeshKind::Box: return "Box";
        case MeshKind::Cylinder: return "Cylinder";
        case MeshKind::Capsule: return "Capsule";
        case MeshKind::Sphere: return "Sphere";
        case MeshKind::Plane: return "Plane";
        case MeshKind::Cone: return "Cone";
        case MeshKind::Coin: return "Coin";
        case MeshKind::Quad: return "Quad";
    }
    // Reached only by a value outside the enum, such as a bad cast.
    return "Custom";
}

std::unique_ptr<Mesh> Mesh::Build(MeshKind kind) {
    auto m = std::make_unique<Mesh>();
    m->name = KindName(kind);
    m->kind = kind;
    // Must come before the Builder, which binds to this list. Custom leaves it empty, so that mesh
    // has one submesh, no triangles and zero bounds.
    m->triangles.emplace_back();
    Builder b{*m, m->triangles.back()};
    switch (kind) {
        case MeshKind::Custom: break;
        case MeshKind::Box: BuildBox(b); break;
        // Tessellation stays low: the props are meant to look faceted, and software
        // rasterisers pay for every triangle twice (lit and flattened for shadows).
        case MeshKind::Cylinder: BuildCylinder(b, 12, 0.5f, 0.5f, true); break;
        // Height 2, radius 0.5, like a standing character's collider.
        case MeshKind::Capsule: BuildSphere(b, 12, 8, 0.5f, 0.5f); break;
        case MeshKind::Sphere: BuildSphere(b, 12, 8, 0.5f, 0.0f); break;
        case MeshKind::Plane:
            b.Quad({glm::vec3(-0.5f, 0, -0.5f), glm::vec3(0.5f, 0, -0.5f), glm::vec3(0.5f, 0, 0.5f),
                    glm::vec3(-0.5f, 0, 0.5f)},
                   {0, 1, 0});
            break;
        case MeshKind::Quad:
            b.Quad({glm::vec3(-0.5f, -0.5f, 0), glm::vec3(0.5f, -0.5f, 0), glm::vec3(0.5f, 0.5f, 0),
                    glm::vec3(-0.5f, 0.5f, 0)},
                   {0, 0, -1});
            break;
        case MeshKind::Cone: BuildCone(b, 16); break;
        // A coin: diameter 1, thickness 0.12, lying flat.
        case MeshKind::Coin: BuildCylinder(b, 12, 0.5f, 0.06f, true); break;
    }
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::Procedural(MeshKind kind) {
    // Indexed by the enum's value, so the size must match its 9 kinds and grow with them. Every
    // caller gets the same mesh, and editing it changes all its users; use Build for a private
    // one.
    static std::array<std::shared_ptr<Mesh>, 9> cache;
    auto& slot = cache[static_cast<std::size_t>(kind)];
    if (!slot) slot = std::shared_ptr<Mesh>(Build(kind).release());
    return slot;
}
