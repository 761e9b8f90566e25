#include "render/Renderer.h"
#include <algorithm>
#include <cmath>
#include <imgui.h>
#include <imgui_internal.h>
#include <glm/gtc/matrix_transform.hpp>
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleEffect.h"
#include "platform/Scene.h"
#include "platform/TextMesh.h"
#include "render/GlFunctions.h"

struct Renderer::GpuMesh {
    std::weak_ptr<Mesh> source;
    std::uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ebo = 0;
    // Index range of each submesh inside the one element buffer.
    std::vector<std::pair<GLsizei, GLsizei>> ranges;
};

namespace {

// The lighting shared by both stages: per pixel normally, per vertex (VERTEX_LIT) where
// fragments are dear (software rasterisers), which suits the flat low-poly look.
const char* kShade = R"(
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFog;
vec3 shade(vec3 n, vec3 world, vec3 base, float gloss, vec3 emission, float sh) {
    vec3 v = normalize(uCameraPos - world);
    vec3 l = -uLightDir;
    float ndl = max(dot(n, l), 0.0);
    // Soft shadows: never fully black, the sky still lights the shaded side.
    float direct = ndl * mix(0.35, 1.0, sh);
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 col = base * (ambient * 0.8 + uLightColor * direct * 0.62);
    vec3 h = normalize(l + v);
    float spec = pow(max(dot(n, h), 0.0), mix(8.0, 80.0, gloss)) * gloss * sh;
    col += uLightColor * spec * 0.6;
    float r = 1.0 - max(dot(n, v), 0.0);
    col += uSky * (r * r * r) * 0.12;
    col += emission;
    float fog = clamp((length(uCameraPos - world) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    return mix(col, uFogColor, fog * 0.85);
}
)";

const char* kLitVsBody = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;
layout(location = 8) in vec4 iEmission;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vParams;
out vec3 vEmission;
out vec4 vLightPos;
out vec3 vLit;
void main() {
    mat4 M = mat4(iM0, iM1, iM2, iM3);
    vec4 w = M * vec4(aPos, 1.0);
    vWorld = w.xyz;
    // Inverse-transpose for rotation-and-scale matrices: each column divided by its squared
    // length (a full inverse per vertex is dear on software rasterisers).
    mat3 R = mat3(M);
    vec3 s2 = max(vec3(dot(R[0], R[0]), dot(R[1], R[1]), dot(R[2], R[2])), vec3(1e-8));
    vNormal = R * (aNormal / s2);
    vColor = iColor;
    vParams = iParams;
    vEmission = iEmission.rgb;
    vLightPos = uLightViewProj * w;
#ifdef VERTEX_LIT
    vLit = shade(normalize(vNormal), vWorld, iColor.rgb, iParams.x, iEmission.rgb, 1.0);
#else
    vLit = vec3(0.0);
#endif
    gl_Position = uViewProj * w;
}
)";

const char* kLitFsBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vParams;
in vec3 vEmission;
in vec4 vLightPos;
in vec3 vLit;
uniform int uShadows;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

float hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

float shadowAt(vec3 n) {
    if (uShadows == 0 || vParams.z < 0.5) return 1.0;
    vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - max(dot(n, -uLightDir), 0.0));
    float s = 0.0;
    // Four bilinear comparisons: a soft 3x3 texel edge for the price of four taps.
    s += texture(uShadowMap, vec3(p.xy + vec2(-0.75, -0.75) * uShadowTexel, p.z - bias));
    s += texture(uShadowMap, vec3(p.xy + vec2( 0.75, -0.75) * uShadowTexel, p.z - bias));
    s += texture(uShadowMap, vec3(p.xy + vec2(-0.75,  0.75) * uShadowTexel, p.z - bias));
    s += texture(uShadowMap, vec3(p.xy + vec2( 0.75,  0.75) * uShadowTexel, p.z - bias));
    return s * 0.25;
}

void main() {
#ifdef DISSOLVE
    // Only the dissolving variant discards: a discard anywhere turns off early depth tests.
    if (hash(floor(vWorld * 12.0)) < vParams.y) discard;
#endif
#ifdef VERTEX_LIT
    vec3 col = vLit;
#else
    vec3 n = normalize(vNormal);
    vec3 col = shade(n, vWorld, vColor.rgb, vParams.x, vEmission, shadowAt(n));
#endif
    fragColor = vec4(col, vColor.a);
}
)";

const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0); }
)";

const char* kDepthFs = R"(#version 330 core
void main() {}
)";

const char* kLabelVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kLabelFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    float a = texture(uAtlas, vUv).a * vColor.a;
    if (a < 0.02) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

const char* kParticleVs = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = iColor;
    vec3 p = iPosSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPosSize.w;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* kParticleFs = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = length(vCorner) * 2.0;
    float a = (1.0 - smoothstep(0.55, 1.0, d)) * vColor.a;
    if (a < 0.01) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

// Casters flattened along the light onto the floor plane, drawn once per pixel (stencil).
const char* kPlanarVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform float uPlane;
out float vAbove;
void main() {
    vec4 w = mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0);
    float h = w.y - uPlane;
    vAbove = h;
    vec3 p = w.xyz - uLightDir * (max(h, 0.0) / min(uLightDir.y, -0.2));
    p.y = uPlane;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* kPlanarFs = R"(#version 330 core
in float vAbove;
uniform float uAlpha;
out vec4 fragColor;
void main() {
    // Only what stands above the plane casts: floors and the feet of props stay clear.
    if (vAbove < 0.03) discard;
    fragColor = vec4(0.16, 0.14, 0.24, uAlpha);
}
)";

// The 3D view copied onto the window with a soft darkening towards the corners that frames the
// diorama: one full-screen triangle, so the darkening costs once per pixel, not per layer.
const char* kCompositeVs = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kCompositeFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform float uVignette;
out vec4 fragColor;
void main() {
    vec2 q = (vUv - 0.5) * vec2(1.1, 0.9);
    float k = 1.0 - smoothstep(0.3, 0.8, length(q)) * uVignette;
    fragColor = vec4(texture(uScene, vUv).rgb * k, 1.0);
}
)";

// Per-instance attributes 2..8 (matrix columns, colour, params, emission) start at `first`.
constexpr GLsizei kInstanceStride = sizeof(glm::vec4) * 7;

}  // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() { Shutdown(); }

bool Renderer::Init(std::string& error) {
    // Software rasterisers pay tens of milliseconds for every shadow-map pass and for every
    // instruction per pixel.
    const char* rendererName = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    const std::string name = rendererName ? rendererName : "";
    _softwareRasteriser = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                          name.find("Software") != std::string::npos;
    const bool vertexLit = settings.vertexLighting || (_softwareRasteriser && !settings.pixelLightingOnSoftware);
    const std::string head = std::string("#version 330 core\n") + (vertexLit ? "#define VERTEX_LIT 1\n" : "");
    const std::string litVs = head + kShade + kLitVsBody;
    const std::string litFs = head + kShade + kLitFsBody;
    const std::string dissolveFs = head + "#define DISSOLVE 1\n" + kShade + kLitFsBody;
    if (!_lit.Build(litVs.c_str(), litFs.c_str(), error) || !_litDissolve.Build(litVs.c_str(), dissolveFs.c_str(), error) || !_depth.Build(kDepthVs, kDepthFs, error) ||
        !_label.Build(kLabelVs, kLabelFs, error) || !_particle.Build(kParticleVs, kParticleFs, error) ||
        !_composite.Build(kCompositeVs, kCompositeFs, error) || !_planar.Build(kPlanarVs, kPlanarFs, error))
        return false;
    gl::GenBuffers(1, &_instanceVbo);
    gl::GenVertexArrays(1, &_emptyVao);

    gl::GenVertexArrays(1, &_labelVao);
    gl::GenBuffers(1, &_labelVbo);
    gl::BindVertexArray(_labelVao);
    gl::BindBuffer(GL_ARRAY_BUFFER, _labelVbo);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LabelVertex), gl::BufferOffset(offsetof(LabelVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(LabelVertex), gl::BufferOffset(offsetof(LabelVertex, uv)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(LabelVertex), gl::BufferOffset(offsetof(LabelVertex, color)));

    const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    gl::GenVertexArrays(1, &_particleVao);
    gl::GenBuffers(1, &_quadVbo);
    gl::GenBuffers(1, &_particleVbo);
    gl::BindVertexArray(_particleVao);
    gl::BindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    gl::BufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl::BindBuffer(GL_ARRAY_BUFFER, _particleVbo);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), nullptr);
    gl::VertexAttribDivisor(1, 1);
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), gl::BufferOffset(sizeof(glm::vec4)));
    gl::VertexAttribDivisor(2, 1);
    gl::BindVertexArray(0);

    _ready = true;
    return true;
}

void Renderer::Shutdown() {
    if (!_ready) return;
    for (auto& [key, m] : _meshes) {
        gl::DeleteVertexArrays(1, &m->vao);
        gl::DeleteBuffers(1, &m->vbo);
        gl::DeleteBuffers(1, &m->ebo);
    }
    _meshes.clear();
    gl::DeleteBuffers(1, &_instanceVbo);
    gl::DeleteVertexArrays(1, &_labelVao);
    gl::DeleteBuffers(1, &_labelVbo);
    gl::DeleteVertexArrays(1, &_particleVao);
    gl::DeleteBuffers(1, &_particleVbo);
    gl::DeleteBuffers(1, &_quadVbo);
    for (int i = 0; i < 2; ++i) {
        if (_shadowFbos[i]) gl::DeleteFramebuffers(1, &_shadowFbos[i]);
        if (_shadowTexs[i]) gl::DeleteTextures(1, &_shadowTexs[i]);
        _shadowFbos[i] = _shadowTexs[i] = 0;
    }
    _shadowFbo = _shadowTex = 0;
    if (_sceneFbo) gl::DeleteFramebuffers(1, &_sceneFbo);
    if (_sceneColor) gl::DeleteTextures(1, &_sceneColor);
    if (_sceneDepth) gl::DeleteRenderbuffers(1, &_sceneDepth);
    _sceneFbo = _sceneColor = _sceneDepth = 0;
    _lit.Destroy();
    _litDissolve.Destroy();
    _depth.Destroy();
    _label.Destroy();
    _particle.Destroy();
    _planar.Destroy();
    _composite.Destroy();
    if (_emptyVao) gl::DeleteVertexArrays(1, &_emptyVao);
    _emptyVao = 0;
    _ready = false;
}

void Renderer::SetLabelFont(unsigned texture, const ImFont* font) {
    _fontTexture = texture;
    _font = font;
}

void Renderer::Collect(Scene& scene) {
    _renderers.clear();
    _texts.clear();
    _effects.clear();
    _sun = nullptr;
    // Depth-first over active objects; inactive branches are skipped whole.
    struct Walker {
        Renderer& r;
        void Visit(GameObject& go) {
            if (!go.activeSelf()) return;
            for (auto& c : go.components()) {
                Component* comp = c.get();
                if (!comp->enabled() || !comp->IsAlive()) continue;
                if (auto* mr = dynamic_cast<const MeshRenderer*>(comp)) {
                    if (mr->sharedMesh && !mr->materials.empty()) r._renderers.push_back(mr);
                } else if (auto* tm = dynamic_cast<const TextMesh*>(comp)) {
                    if (!tm->text.empty()) r._texts.push_back(tm);
                } else if (auto* pe = dynamic_cast<const ParticleEffect*>(comp)) {
                    if (!pe->particles().empty()) r._effects.push_back(pe);
                } else if (auto* l = dynamic_cast<const Light*>(comp)) {
                    if (!r._sun && l->type == Light::Type::Directional) r._sun = l;
                }
            }
            for (Transform* child : go.transform().children()) Visit(child->gameObject());
        }
    } walker{*this};
    for (GameObject* root : scene.roots())
        if (root->IsAlive()) walker.Visit(*root);
}

Renderer::GpuMesh* Renderer::Upload(const std::shared_ptr<Mesh>& mesh) {
    auto& slot = _meshes[mesh.get()];
    if (slot && slot->source.lock() == mesh && slot->version == mesh->version()) return slot.get();
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        gl::GenVertexArrays(1, &slot->vao);
        gl::GenBuffers(1, &slot->vbo);
        gl::GenBuffers(1, &slot->ebo);
    }
    GpuMesh& g = *slot;
    g.source = mesh;
    g.version = mesh->version();
    std::vector<float> data;
    data.reserve(mesh->vertices.size() * 6);
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
        const glm::vec3 p = mesh->vertices[i];
        const glm::vec3 n = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0, 1, 0);
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    std::vector<std::uint32_t> indices;
    g.ranges.clear();
    for (auto& sub : mesh->triangles) {
        g.ranges.emplace_back(static_cast<GLsizei>(indices.size()), static_cast<GLsizei>(sub.size()));
        indices.insert(indices.end(), sub.begin(), sub.end());
    }
    gl::BindVertexArray(g.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), gl::BufferOffset(3 * sizeof(float)));
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STATIC_DRAW);
    for (GLuint a = 2; a <= 8; ++a) {
        gl::EnableVertexAttribArray(a);
        gl::VertexAttribDivisor(a, 1);
    }
    gl::BindVertexArray(0);
    return &g;
}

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

void Renderer::BuildBatches(const Camera& camera, const glm::vec3& lightDir) {
    _pending.clear();
    // Whatever lies outside the view is left out before it costs vertex work; a caster still
    // counts while its shadow, a stretch along the light down to the floor, can be seen.
    const Frustum frustum(camera.viewProjection());
    const float shadowRun = 1.0f / std::max(-lightDir.y, 0.2f);
    const float floorTop = settings.shadowPlaneHeight + 0.03f;
    const glm::vec3 eye = camera.transform().position();
    const glm::vec3 fwd = camera.transform().forward();
    for (const MeshRenderer* mr : _renderers) {
        GpuMesh* g = Upload(mr->sharedMesh);
        const glm::mat4& M = mr->transform().localToWorldMatrix();
        // Floors and anything lying flat on them cannot shade the floor; as casters they
        // would cover the whole view with shadow fragments for nothing.
        const Bounds& b = mr->sharedMesh->bounds;
        const glm::vec3 c = b.center(), e = b.extents();
        const glm::vec3 centre = glm::vec3(M * glm::vec4(c, 1.0f));
        const float top = centre.y + std::abs(M[0].y) * e.x + std::abs(M[1].y) * e.y + std::abs(M[2].y) * e.z;
        const float radius = glm::length(glm::vec3(M[0]) * e.x) + glm::length(glm::vec3(M[1]) * e.y) +
                             glm::length(glm::vec3(M[2]) * e.z);
        const bool seen = frustum.Sees(centre, radius);
        bool shadowSeen = false;
        if (mr->castShadows && top > floorTop) {
            const float height = std::max(centre.y - settings.shadowPlaneHeight, 0.0f) + radius;
            const glm::vec3 run = lightDir * (height * shadowRun);
            shadowSeen = frustum.Sees(centre + run * 0.5f, radius + glm::length(run) * 0.5f);
        }
        if (!seen && !shadowSeen) continue;
        for (int s = 0; s < static_cast<int>(g->ranges.size()); ++s) {
            if (g->ranges[static_cast<std::size_t>(s)].second == 0) continue;
            const std::size_t mi = std::min(static_cast<std::size_t>(s), mr->materials.size() - 1);
            const Material* mat = mr->materials[mi].get();
            if (!mat) continue;
            const float dissolve = mat->GetFloat("_Dissolve");
            if (dissolve >= 1.0f) continue;
            Instance inst{M[0], M[1], M[2], M[3], mat->color,
                          glm::vec4(mat->glossiness, dissolve, mr->receiveShadows ? 1.0f : 0.0f, 0.0f),
                          glm::vec4(mat->emission, 0.0f)};
            const float depth = glm::dot(glm::vec3(M[3]) - eye, fwd);
            const bool transparent = mat->color.w < 0.99f;
            _pending.push_back({g, s, transparent, shadowSeen, dissolve > 0.0f, !transparent && top <= floorTop,
                                seen, top, depth, inst, static_cast<int>(_pending.size())});
        }
    }
    // Same mesh and submesh next to each other: one instanced draw each.
    std::sort(_pending.begin(), _pending.end(), [](const Pending& a, const Pending& b) {
        if (a.transparent != b.transparent) return !a.transparent;
        // The ground goes after everything standing on it, upper layers first (rug, floor,
        // grass): the depth test then spares shading what props and upper layers hide.
        if (a.ground != b.ground) return !a.ground;
        if (a.ground && a.top != b.top) return a.top > b.top;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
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
    gl::BindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    const std::size_t bytes = _instances.size() * sizeof(Instance);
    if (bytes > _instanceCapacity) {
        _instanceCapacity = std::max<std::size_t>(bytes * 2, std::size_t{64} * 1024);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes) gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _instances.data());
}

void Renderer::BindInstances(GpuMesh& mesh, std::uint32_t first) {
    gl::BindVertexArray(mesh.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(Instance);
    for (GLuint a = 0; a < 7; ++a)
        gl::VertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                gl::BufferOffset(base + a * sizeof(glm::vec4)));
}

void Renderer::DrawBatch(const Batch& b) {
    BindInstances(*b.mesh, b.first);
    const auto& r = b.mesh->ranges[static_cast<std::size_t>(b.submesh)];
    gl::DrawElementsInstanced(GL_TRIANGLES, r.second, GL_UNSIGNED_INT,
                              gl::BufferOffset(static_cast<std::size_t>(r.first) * sizeof(std::uint32_t)),
                              static_cast<GLsizei>(b.count));
    ++_stats.drawCalls;
}

void Renderer::EnsureShadowMap() {
    if (_shadowTex && _shadowSize == settings.shadowMapSize) return;
    _shadowSize = settings.shadowMapSize;
    for (int i = 0; i < 2; ++i) {
        if (_shadowFbos[i]) gl::DeleteFramebuffers(1, &_shadowFbos[i]);
        if (_shadowTexs[i]) gl::DeleteTextures(1, &_shadowTexs[i]);
        gl::GenTextures(1, &_shadowTexs[i]);
        gl::BindTexture(GL_TEXTURE_2D, _shadowTexs[i]);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, _shadowSize, _shadowSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        gl::GenFramebuffers(1, &_shadowFbos[i]);
        gl::BindFramebuffer(GL_FRAMEBUFFER, _shadowFbos[i]);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTexs[i], 0);
        gl::DrawBuffer(GL_NONE);
        gl::ReadBuffer(GL_NONE);
        // Lit everywhere until the first shadow pass.
        gl::Clear(GL_DEPTH_BUFFER_BIT);
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    _shadowIndex = 0;
    _shadowFbo = _shadowFbos[0];
    _shadowTex = _shadowTexs[0];
}

void Renderer::EnsureSceneTarget(int width, int height) {
    if (_sceneFbo && _sceneWidth == width && _sceneHeight == height) return;
    if (!_sceneFbo) {
        gl::GenFramebuffers(1, &_sceneFbo);
        gl::GenTextures(1, &_sceneColor);
        gl::GenRenderbuffers(1, &_sceneDepth);
    }
    _sceneWidth = width;
    _sceneHeight = height;
    gl::BindTexture(GL_TEXTURE_2D, _sceneColor);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::BindRenderbuffer(GL_RENDERBUFFER, _sceneDepth);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    gl::BindFramebuffer(GL_FRAMEBUFFER, _sceneFbo);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _sceneColor, 0);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _sceneDepth);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

glm::mat4 Renderer::LightMatrix(const Camera& camera, const glm::vec3& lightDir) const {
    // Cover the floor area the camera looks at: where its view ray meets the ground.
    const glm::vec3 eye = camera.transform().position();
    const glm::vec3 fwd = camera.transform().forward();
    float t = fwd.y < -0.05f ? -eye.y / fwd.y : 20.0f;
    t = std::clamp(t, 2.0f, 60.0f);
    const glm::vec3 focus = eye + fwd * t;
    const float radius = std::clamp(t * 0.9f, 8.0f, 40.0f);
    glm::vec3 up(0, 1, 0);
    if (std::abs(glm::dot(up, lightDir)) > 0.99f) up = glm::vec3(0, 0, 1);
    glm::mat4 view = glm::lookAt(focus - lightDir * (radius + 30.0f), focus, up);
    // Snap the centre to whole texels so shadows do not shimmer while the camera follows.
    const float texel = 2.0f * radius / static_cast<float>(settings.shadowMapSize);
    glm::vec4 origin = view * glm::vec4(focus, 1.0f);
    const glm::vec2 snapped = glm::floor(glm::vec2(origin) / texel) * texel;
    view = glm::translate(glm::mat4(1.0f), glm::vec3(snapped - glm::vec2(origin), 0.0f)) * view;
    const glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, 1.0f, 2.0f * radius + 60.0f);
    return proj * view;
}

void Renderer::DrawShadows(const glm::mat4& lightViewProj) {
    EnsureShadowMap();
    _shadowIndex ^= 1;
    _shadowFbo = _shadowFbos[_shadowIndex];
    _shadowTex = _shadowTexs[_shadowIndex];
    gl::BindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    gl::Viewport(0, 0, _shadowSize, _shadowSize);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(1.5f, 2.0f);
    _depth.Use();
    _depth.Set("uLightViewProj", lightViewProj);
    for (const Batch& b : _batches) {
        if (b.transparent || !b.castShadows) continue;
        DrawBatch(b);
    }
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::DrawMeshes(const Camera& camera, const glm::mat4& lightViewProj, const Light* sun, bool transparent) {
    glm::vec3 dir(0.35f, -0.85f, 0.4f);
    glm::vec3 color(1.0f, 0.97f, 0.92f);
    glm::vec3 sky(0.56f, 0.60f, 0.70f), ground(0.36f, 0.33f, 0.32f);
    if (sun) {
        dir = sun->transform().forward();
        color = sun->color * sun->intensity;
        sky = sun->ambientSky;
        ground = sun->ambientGround;
    }
    for (int variant = 0; variant < 2; ++variant) {
        const bool dissolving = variant == 1;
        bool any = false;
        for (const Batch& b : _batches) any |= b.transparent == transparent && b.dissolve == dissolving && b.visible;
        if (!any) continue;
        ShaderProgram& p = dissolving ? _litDissolve : _lit;
        p.Use();
        p.Set("uViewProj", camera.viewProjection());
        p.Set("uLightViewProj", lightViewProj);
        p.Set("uLightDir", glm::normalize(dir));
        p.Set("uLightColor", color);
        p.Set("uSky", sky);
        p.Set("uGround", ground);
        p.Set("uCameraPos", camera.transform().position());
        p.Set("uFogColor", glm::vec3(camera.backgroundColor));
        p.Set("uFog", glm::vec2(settings.fogStart, settings.fogEnd));
        p.Set("uShadows", _mode == ShadowMode::Map && (!sun || sun->shadows) ? 1 : 0);
        p.Set("uShadowTexel", 1.0f / static_cast<float>(std::max(_shadowSize, 1)));
        gl::ActiveTexture(GL_TEXTURE0);
        gl::BindTexture(GL_TEXTURE_2D, _shadowTex);
        p.Set("uShadowMap", 0);
        for (const Batch& b : _batches) {
            if (b.transparent != transparent || b.dissolve != dissolving || !b.visible) continue;
            DrawBatch(b);
            _stats.instances += static_cast<int>(b.count);
        }
    }
}

void Renderer::DrawLabels(const Camera& camera) {
    if (!_font || !_fontTexture || _texts.empty()) return;
    _labelVertices.clear();
    const glm::vec3 camRight = camera.transform().right();
    const glm::vec3 camUp = camera.transform().up();
    const glm::vec3 camPos = camera.transform().position();
    const glm::vec3 camFwd = camera.transform().forward();
    for (const TextMesh* tm : _texts) {
        const glm::vec3 origin = tm->transform().position();
        if (glm::dot(origin - camPos, camFwd) < camera.nearClipPlane) continue;
        glm::vec3 right = camRight, up = camUp;
        if (!tm->billboard) {
            right = tm->transform().right();
            up = tm->transform().up();
        }
        // Glyph pixels to world units: a capital is about 0.7 of the font size.
        const float scale = tm->characterSize / (_font->FontSize * 0.7f);
        const char* text = tm->text.c_str();
        const ImVec2 size = _font->CalcTextSizeA(_font->FontSize, 1e9f, 0.0f, text);
        float yOffset = 0.5f;
        if (tm->anchor == TextMesh::Anchor::LowerCenter) yOffset = 1.0f;
        if (tm->anchor == TextMesh::Anchor::UpperCenter) yOffset = 0.0f;
        const glm::vec2 start(-size.x * 0.5f, -size.y * yOffset);
        auto emit = [&](glm::vec2 offsetPx, glm::vec4 color) {
            float x = start.x + offsetPx.x;
            const float y0 = start.y + offsetPx.y;
            for (const char* s = text; *s;) {
                unsigned int c = static_cast<unsigned char>(*s);
                if (c < 0x80) ++s;
                else s += ImTextCharFromUtf8(&c, s, nullptr);
                if (c == 0) break;
                const ImFontGlyph* g = _font->FindGlyph(static_cast<ImWchar>(c));
                if (!g) continue;
                if (g->Visible) {
                    // Font pixels run y-down; the world's up is +y.
                    auto P = [&](float px, float py) { return origin + (right * px - up * py) * scale; };
                    const glm::vec3 a = P(x + g->X0, y0 + g->Y0), b = P(x + g->X1, y0 + g->Y0);
                    const glm::vec3 cc = P(x + g->X1, y0 + g->Y1), d = P(x + g->X0, y0 + g->Y1);
                    const glm::vec2 ua(g->U0, g->V0), ub(g->U1, g->V0), uc(g->U1, g->V1), ud(g->U0, g->V1);
                    _labelVertices.insert(_labelVertices.end(),
                                          {{a, ua, color}, {b, ub, color}, {cc, uc, color},
                                           {a, ua, color}, {cc, uc, color}, {d, ud, color}});
                }
                x += g->AdvanceX;
            }
        };
        if (tm->outline) {
            // Four diagonal copies make a closed outline at half the fill of eight.
            const glm::vec4 dark(0.1f, 0.1f, 0.15f, 0.8f * tm->color.w);
            const float o = std::max(1.0f, _font->FontSize * 0.04f);
            for (glm::vec2 off : {glm::vec2(-o, -o), glm::vec2(o, -o), glm::vec2(-o, o), glm::vec2(o, o)}) emit(off, dark);
        }
        emit(glm::vec2(0.0f), tm->color);
        ++_stats.labels;
    }
    if (_labelVertices.empty()) return;
    gl::BindVertexArray(_labelVao);
    gl::BindBuffer(GL_ARRAY_BUFFER, _labelVbo);
    const std::size_t bytes = _labelVertices.size() * sizeof(LabelVertex);
    if (bytes > _labelCapacity) {
        _labelCapacity = std::max<std::size_t>(bytes * 2, std::size_t{32} * 1024);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_labelCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _labelVertices.data());
    _label.Use();
    _label.Set("uViewProj", camera.viewProjection());
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, _fontTexture);
    _label.Set("uAtlas", 0);
    gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_labelVertices.size()));
    ++_stats.drawCalls;
}

void Renderer::DrawParticles(const Camera& camera) {
    if (_effects.empty()) return;
    _particleInstances.clear();
    for (const ParticleEffect* pe : _effects)
        for (const auto& p : pe->particles()) {
            const float size = pe->SizeAt(p);
            _particleInstances.push_back({glm::vec4(p.position, size), pe->ColorAt(p)});
        }
    if (_particleInstances.empty()) return;
    gl::BindVertexArray(_particleVao);
    gl::BindBuffer(GL_ARRAY_BUFFER, _particleVbo);
    const std::size_t bytes = _particleInstances.size() * sizeof(ParticleInstance);
    if (bytes > _particleCapacity) {
        _particleCapacity = std::max<std::size_t>(bytes * 2, std::size_t{16} * 1024);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_particleCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _particleInstances.data());
    _particle.Use();
    _particle.Set("uViewProj", camera.viewProjection());
    _particle.Set("uRight", camera.transform().right());
    _particle.Set("uUp", camera.transform().up());
    gl::DrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(_particleInstances.size()));
    ++_stats.drawCalls;
    _stats.particles += static_cast<int>(_particleInstances.size());
}

void Renderer::DrawPlanarShadows(const Camera& camera, const glm::vec3& lightDir) {
    gl::Enable(GL_STENCIL_TEST);
    gl::StencilFunc(GL_EQUAL, 0, 0xFF);
    gl::StencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    gl::DepthMask(GL_FALSE);
    // Flattened along the light, the lit faces of a closed caster cover its whole shadow and
    // face up; the faces turned away land on the same pixels facing down and are culled.
    gl::Enable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(-1.0f, -2.0f);
    _planar.Use();
    _planar.Set("uViewProj", camera.viewProjection());
    _planar.Set("uLightDir", lightDir);
    _planar.Set("uPlane", settings.shadowPlaneHeight);
    _planar.Set("uAlpha", settings.planarShadowAlpha);
    for (const Batch& b : _batches) {
        if (b.transparent || !b.castShadows) continue;
        DrawBatch(b);
    }
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::Disable(GL_STENCIL_TEST);
    gl::Disable(GL_BLEND);
    gl::DepthMask(GL_TRUE);
    gl::Enable(GL_CULL_FACE);
}

void Renderer::Composite(const Viewport& vp, const Viewport& source) {
    gl::Viewport(vp.x, vp.y, vp.width, vp.height);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, _sceneColor);
    // Same size: exact pixels; scaled up: smoothed.
    const GLint filter = source.width == vp.width && source.height == vp.height ? GL_NEAREST : GL_LINEAR;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    _composite.Use();
    _composite.Set("uScene", 0);
    _composite.Set("uVignette", settings.vignette ? settings.vignetteStrength : 0.0f);
    gl::BindVertexArray(_emptyVao);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    ++_stats.drawCalls;
}

void Renderer::Render(Scene& scene, Camera& camera, const Viewport& vp) {
    _stats = RenderStats{};
    if (!_ready || vp.width <= 0 || vp.height <= 0) return;
    float scale = settings.renderScale > 0 ? settings.renderScale : (_softwareRasteriser ? 0.6f : 1.0f);
    scale = std::clamp(scale, 0.25f, 1.0f);
    // Always drawn off-screen and composited: the composite applies the vignette once per
    // window pixel and does the scaling (a scaled framebuffer blit is a slow path on software
    // rasterisers).
    const Viewport target{0, 0, std::max(1, static_cast<int>(static_cast<float>(vp.width) * scale)),
                          std::max(1, static_cast<int>(static_cast<float>(vp.height) * scale))};
    EnsureSceneTarget(target.width, target.height);
    camera.pixelWidth = vp.width;
    camera.pixelHeight = vp.height;
    Collect(scene);
    glm::vec3 lightDir(0.35f, -0.85f, 0.4f);
    if (_sun) lightDir = _sun->transform().forward();
    lightDir = glm::normalize(lightDir);
    BuildBatches(camera, lightDir);
    const glm::mat4 lightViewProj = LightMatrix(camera, lightDir);
    _mode = settings.shadowMode == ShadowMode::Auto ? (_softwareRasteriser ? ShadowMode::Planar : ShadowMode::Map)
                                                    : settings.shadowMode;
    if (_sun && !_sun->shadows) _mode = ShadowMode::Off;
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LESS);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    if (_mode == ShadowMode::Map) DrawShadows(lightViewProj);
    else EnsureShadowMap();

    gl::BindFramebuffer(GL_FRAMEBUFFER, _sceneFbo);
    gl::Viewport(target.x, target.y, target.width, target.height);
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(target.x, target.y, target.width, target.height);
    const glm::vec4 bg = camera.backgroundColor;
    gl::ClearColor(bg.x, bg.y, bg.z, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // The view mirrors the left-handed scene into OpenGL's eye space, so outward faces wind
    // clockwise on screen.
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::FrontFace(GL_CW);
    DrawMeshes(camera, lightViewProj, _sun, false);
    if (_mode == ShadowMode::Planar) DrawPlanarShadows(camera, lightDir);

    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::DepthMask(GL_FALSE);
    DrawMeshes(camera, lightViewProj, _sun, true);
    gl::Disable(GL_CULL_FACE);
    DrawLabels(camera);
    DrawParticles(camera);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_SCISSOR_TEST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    Composite(vp, target);
    gl::BindVertexArray(0);
    gl::UseProgram(0);
}
