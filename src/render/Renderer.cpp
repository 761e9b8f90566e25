/*
 * Draws a scene through one camera with OpenGL, first into an off-screen target and then onto the
 * window. Init builds the shader programs and fixed buffers and has to succeed before Render does
 * anything. Each Render collects the scene into _list, brings mesh and instance buffers up to
 * date, and runs the passes in order: shadow map, opaque meshes, planar shadows, transparent
 * meshes, labels, particles, composite. The passes share _list, the chosen _mode and the GL state
 * left by the step before, so their order matters. Shutdown releases the GL objects and needs the
 * same context.
 */
#include "render/Renderer.h"
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include "platform/Camera.h"
#include "platform/Light.h"
#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"
#include "platform/Transform.h"
#include "render/GlFunctions.h"
#include "render/ShaderSources.h"

// The GL copy of one Mesh. It has no destructor that frees its GL names, so Shutdown must delete
// them before the map entry goes.
struct Renderer::GpuMesh {
    // Weak, so the cache does not keep a mesh alive.
    std::weak_ptr<Mesh> source;
    std::uint64_t version = 0;
    // The vertex array remembers the position and normal layout and the element buffer; the
    // instance attributes are pointed anew for each batch.
    GLuint vao = 0, vbo = 0, ebo = 0;
    // Index range of each submesh inside the one element buffer.
    std::vector<std::pair<GLsizei, GLsizei>> ranges;
};

namespace {

// Per-instance attributes 2..8 (matrix columns, colour, params, emission) start at `first`.
constexpr GLsizei kInstanceStride = sizeof(glm::vec4) * 7;

}  // namespace

// Defined here because GpuMesh is complete at this point, which destroying the owned entries of
// _meshes requires.
Renderer::Renderer() = default;
// Makes GL calls if Shutdown has not run yet, so the context must still be current then.
Renderer::~Renderer() { Shutdown(); }

// Stops at the first program that does not build, before any buffer is made, and leaves _ready
// false so that Render draws nothing.
bool Renderer::Init(std::string& error) {
    // Software rasterisers pay tens of milliseconds for every shadow-map pass and for every
    // instruction per pixel.
    const char* rendererName = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    // GetString can return null; an empty name then counts as hardware.
    const std::string name = rendererName ? rendererName : "";
    // Besides the lighting choice below, this flag selects the 0.6 default render scale and planar
    // shadows in Auto mode.
    _softwareRasteriser = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                          name.find("Software") != std::string::npos;
    // The choice is compiled into the shader text, so changing these settings after Init does not
    // affect programs already built.
    const bool vertexLit = settings.vertexLighting || (_softwareRasteriser && !settings.pixelLightingOnSoftware);
    using namespace ShaderSources;
    // GLSL wants #version ahead of everything else, so the defines follow it and the shared code
    // comes last.
    const std::string head = std::string("#version 330 core\n") + (vertexLit ? "#define VERTEX_LIT 1\n" : "");
    const std::string litVs = head + kShade + kLitVsBody;
    const std::string litFs = head + kShade + kLitFsBody;
    const std::string dissolveFs = head + "#define DISSOLVE 1\n" + kShade + kLitFsBody;
    if (!_lit.Build(litVs.c_str(), litFs.c_str(), error) ||
        !_litDissolve.Build(litVs.c_str(), dissolveFs.c_str(), error) || !_depth.Build(kDepthVs, kDepthFs, error) ||
        !_label.Build(kLabelVs, kLabelFs, error) || !_particle.Build(kParticleVs, kParticleFs, error) ||
        !_composite.Build(kCompositeVs, kCompositeFs, error) || !_planar.Build(kPlanarVs, kPlanarFs, error))
        return false;
    gl::GenBuffers(1, &_instanceVbo);
    // A core profile context refuses to draw without a bound vertex array, even for Composite,
    // which reads no attributes.
    gl::GenVertexArrays(1, &_emptyVao);

    gl::GenVertexArrays(1, &_labelVao);
    gl::GenBuffers(1, &_labelVbo);
    // The vertex array records the buffer bound at each VertexAttribPointer call. DrawLabels can
    // later resize that buffer's storage without setting the layout again, because the buffer name
    // stays the same.
    gl::BindVertexArray(_labelVao);
    gl::BindBuffer(GL_ARRAY_BUFFER, _labelVbo);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LabelMesher::Vertex),
                            gl::BufferOffset(offsetof(LabelMesher::Vertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(LabelMesher::Vertex),
                            gl::BufferOffset(offsetof(LabelMesher::Vertex, uv)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(LabelMesher::Vertex),
                            gl::BufferOffset(offsetof(LabelMesher::Vertex, color)));

    // Two triangles of a unit square around the origin; their six corners are the vertex count
    // DrawParticles passes.
    const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    gl::GenVertexArrays(1, &_particleVao);
    gl::GenBuffers(1, &_quadVbo);
    gl::GenBuffers(1, &_particleVbo);
    gl::BindVertexArray(_particleVao);
    gl::BindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    gl::BufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Attribute 0 keeps reading the quad buffer; the pointers set from here on read the particle
    // buffer.
    gl::BindBuffer(GL_ARRAY_BUFFER, _particleVbo);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(DrawList::ParticleInstance), nullptr);
    // A divisor of 1 advances the attribute once per particle instead of once per corner.
    gl::VertexAttribDivisor(1, 1);
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(DrawList::ParticleInstance),
                            gl::BufferOffset(sizeof(glm::vec4)));
    gl::VertexAttribDivisor(2, 1);
    gl::BindVertexArray(0);

    _ready = true;
    return true;
}

// Does nothing unless Init has succeeded, and clears _ready at the end, so an explicit call
// followed by the destructor deletes nothing twice.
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
    // These two are copies of one array entry deleted above, so they are reset and not deleted
    // again.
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

// Keeps the pointer and the texture name without taking ownership: the font must outlive its use
// here, and Shutdown leaves the texture alone. DrawLabels skips its work while either one is
// unset.
void Renderer::SetLabelFont(unsigned texture, const ImFont* font) {
    _fontTexture = texture;
    _font = font;
}

// Returns the cached GL copy, filling it first if the mesh is new or its version has changed. The
// mesh must not be null, and edits to its data show up only once its version differs.
Renderer::GpuMesh* Renderer::Upload(const std::shared_ptr<Mesh>& mesh) {
    auto& slot = _meshes[mesh.get()];
    // The key is a raw address, which a new mesh can reuse after an old one is freed. Comparing
    // the weak pointer's owner catches that case, and the data is uploaded again.
    if (slot && slot->source.lock() == mesh && slot->version == mesh->version()) return slot.get();
    // A changed mesh keeps its GL names and just gets new contents.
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
    // Six floats per vertex, position then normal, which gives the 24-byte stride used below.
    data.reserve(mesh->vertices.size() * 6);
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
        const glm::vec3 p = mesh->vertices[i];
        // Vertices without a normal of their own get one that points straight up.
        const glm::vec3 n = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0, 1, 0);
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    std::vector<std::uint32_t> indices;
    g.ranges.clear();
    for (auto& sub : mesh->triangles) {
        // Each range is a start and a count in indices: submeshes of 36 and 12 indices give {0,
        // 36} and {36, 12}. The indices need no shift because the submeshes share one vertex list.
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
    // The element buffer binding is stored in the vertex array, so this has to happen while g.vao
    // is bound.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                   indices.data(), GL_STATIC_DRAW);
    // Switches the instance attributes on but gives them no pointer yet. BindInstances must set
    // those before a draw, since they depend on the batch's first instance.
    for (GLuint a = 2; a <= 8; ++a) {
        gl::EnableVertexAttribArray(a);
        gl::VertexAttribDivisor(a, 1);
    }
    gl::BindVertexArray(0);
    return &g;
}

// Sends the whole frame's instances in one go; batches then pick their slice by first index. It
// must run after _list.Build and before any pass that calls DrawBatch.
void Renderer::UploadInstances() {
    const std::vector<DrawList::Instance>& instances = _list.instances();
    gl::BindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    const std::size_t bytes = instances.size() * sizeof(DrawList::Instance);
    // Growing to twice the need keeps reallocations rare. With 112-byte instances, 1000 of them
    // need 112000 bytes and reserve 224000, enough until the count passes 2000.
    if (bytes > _instanceCapacity) {
        _instanceCapacity = std::max<std::size_t>(bytes * 2, std::size_t{64} * 1024);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes) gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

// OpenGL 3.3 has no instanced draw with a base instance, so the attribute pointers are moved to
// the batch's first instance instead. Leaves the mesh's vertex array bound for the draw that
// follows.
void Renderer::BindInstances(GpuMesh& mesh, std::uint32_t first) {
    gl::BindVertexArray(mesh.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    // Offsets use the size of Instance while the stride is seven vec4s, so the two must stay
    // equal. For first = 10 the base is 1120 bytes, and the colour, the fifth vec4, starts at
    // 1184.
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(DrawList::Instance);
    for (GLuint a = 0; a < 7; ++a)
        gl::VertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                gl::BufferOffset(base + a * sizeof(glm::vec4)));
}

// Draws one submesh for all instances of the batch with whichever program is in use, so the caller
// sets program and uniforms first. A mesh that was never uploaded is skipped; b.submesh must be a
// valid index into its ranges.
void Renderer::DrawBatch(const DrawList::Batch& b) {
    auto it = _meshes.find(b.mesh);
    if (it == _meshes.end()) return;
    GpuMesh& mesh = *it->second;
    BindInstances(mesh, b.first);
    const auto& r = mesh.ranges[static_cast<std::size_t>(b.submesh)];
    // The offset is in bytes: a range that starts at index 36 begins at byte 144.
    gl::DrawElementsInstanced(GL_TRIANGLES, r.second, GL_UNSIGNED_INT,
                              gl::BufferOffset(static_cast<std::size_t>(r.first) * sizeof(std::uint32_t)),
                              static_cast<GLsizei>(b.count));
    ++_stats.drawCalls;
}

// Creates both shadow maps, or replaces them when the size setting changes. Clearing them needs
// depth writes on, which Render sets beforehand.
void Renderer::EnsureShadowMap() {
    if (_shadowTex && _shadowSize == settings.shadowMapSize) return;
    _shadowSize = settings.shadowMapSize;
    for (int i = 0; i < 2; ++i) {
        if (_shadowFbos[i]) gl::DeleteFramebuffers(1, &_shadowFbos[i]);
        if (_shadowTexs[i]) gl::DeleteTextures(1, &_shadowTexs[i]);
        gl::GenTextures(1, &_shadowTexs[i]);
        gl::BindTexture(GL_TEXTURE_2D, _shadowTexs[i]);
        // Unsigned int: the one type both desktop GL and ES 3 (WebGL 2) take for a 24-bit depth texture.
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, _shadowSize, _shadowSize, 0, GL_DEPTH_COMPONENT,
                       GL_UNSIGNED_INT, nullptr);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Makes the sampler return the result of a depth comparison instead of the depth. With
        // LEQUAL a fragment no farther than the stored depth counts as lit.
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        gl::GenFramebuffers(1, &_shadowFbos[i]);
        gl::BindFramebuffer(GL_FRAMEBUFFER, _shadowFbos[i]);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTexs[i], 0);
        // The framebuffer has depth and no colour, so colour drawing and reading are turned off to
        // make it complete.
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

// Gives the off-screen target the requested size. The GL names are made once; a resize only
// replaces their storage, and an unchanged size returns at once.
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
    // The stencil bits are there for DrawPlanarShadows, which uses them to darken a pixel once.
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    gl::BindFramebuffer(GL_FRAMEBUFFER, _sceneFbo);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _sceneColor, 0);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _sceneDepth);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Builds the light's orthographic view-projection around the spot the camera looks at. lightDir
// must have unit length, since it is used as a distance step and in the parallel test.
glm::mat4 Renderer::LightMatrix(const Camera& camera, const glm::vec3& lightDir) const {
    // Cover the floor area the camera looks at: where its view ray meets the ground.
    const glm::vec3 eye = camera.transform().position();
    const glm::vec3 fwd = camera.transform().forward();
    // The ground is taken as y = 0. An eye at height 10 with fwd.y = -0.5 gives t = 20 and a
    // radius of 18. A view near or above the horizon has no useful hit and falls back to 20, which
    // also avoids dividing by almost zero.
    float t = fwd.y < -0.05f ? -eye.y / fwd.y : 20.0f;
    // Also catches an eye below the ground, where the division gives a negative distance.
    t = std::clamp(t, 2.0f, 60.0f);
    const glm::vec3 focus = eye + fwd * t;
    const float radius = std::clamp(t * 0.9f, 8.0f, 40.0f);
    glm::vec3 up(0, 1, 0);
    // lookAt cannot build its axes when up is parallel to the view direction, as with light from
    // straight overhead.
    if (std::abs(glm::dot(up, lightDir)) > 0.99f) up = glm::vec3(0, 0, 1);
    glm::mat4 view = glm::lookAt(focus - lightDir * (radius + 30.0f), focus, up);
    // Snap the centre to whole texels so shadows do not shimmer while the camera follows.
    const float texel = 2.0f * radius / static_cast<float>(settings.shadowMapSize);
    glm::vec4 origin = view * glm::vec4(focus, 1.0f);
    const glm::vec2 snapped = glm::floor(glm::vec2(origin) / texel) * texel;
    view = glm::translate(glm::mat4(1.0f), glm::vec3(snapped - glm::vec2(origin), 0.0f)) * view;
    // The focus sits radius + 30 from the light and the far plane at twice that, so the depth
    // range reaches about equally far to both sides. For radius 18 those are 48 and 96.
    const glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, 1.0f, 2.0f * radius + 60.0f);
    return proj * view;
}

// Renders the depth of opaque casters as seen from the light. It leaves its own viewport set and
// culling off, so Render has to set both again for the scene.
void Renderer::DrawShadows(const glm::mat4& lightViewProj) {
    EnsureShadowMap();
    // Flips to the other map before drawing, so this pass does not write into the one the previous
    // frame sampled. _shadowTex then names the fresh map for DrawMeshes.
    _shadowIndex ^= 1;
    _shadowFbo = _shadowFbos[_shadowIndex];
    _shadowTex = _shadowTexs[_shadowIndex];
    gl::BindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    gl::Viewport(0, 0, _shadowSize, _shadowSize);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    // Without culling, open or single-sided meshes cast shadows whichever way they face the light.
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths slightly away from the light, so that lit surfaces do not shadow
    // themselves in speckles.
    gl::PolygonOffset(1.5f, 2.0f);
    _depth.Use();
    _depth.Set("uLightViewProj", lightViewProj);
    for (const DrawList::Batch& b : _list.batches()) {
        // The visible flag is deliberately left out of this test: a caster outside the view can
        // still throw its shadow into it.
        if (b.transparent || !b.castShadows) continue;
        DrawBatch(b);
    }
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws the visible opaque or the visible transparent batches, depending on the last argument.
// Blending and depth writes are the caller's job.
void Renderer::DrawMeshes(const Camera& camera, const glm::mat4& lightViewProj, const Light* sun, bool transparent) {
    // Fallback light for a scene without a sun. The direction must match the one in Render, or
    // shading and shadows would disagree.
    glm::vec3 dir(0.35f, -0.85f, 0.4f);
    glm::vec3 color(1.0f, 0.97f, 0.92f);
    glm::vec3 sky(0.56f, 0.60f, 0.70f), ground(0.36f, 0.33f, 0.32f);
    if (sun) {
        dir = sun->transform().forward();
        color = sun->color * sun->intensity;
        sky = sun->ambientSky;
        ground = sun->ambientGround;
    }
    // Plain batches go first, then dissolving ones, so each program is set up at most once per
    // call; a variant with nothing to draw is skipped.
    for (int variant = 0; variant < 2; ++variant) {
        const bool dissolving = variant == 1;
        bool any = false;
        for (const DrawList::Batch& b : _list.batches())
            any |= b.transparent == transparent && b.dissolve == dissolving && b.visible;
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
        // Fog uses the same colour Render clears to, so fogged meshes can blend into the
        // background.
        p.Set("uFogColor", glm::vec3(camera.backgroundColor));
        p.Set("uFog", glm::vec2(settings.fogStart, settings.fogEnd));
        p.Set("uShadows", _mode == ShadowMode::Map && (!sun || sun->shadows) ? 1 : 0);
        p.Set("uShadowTexel", 1.0f / static_cast<float>(std::max(_shadowSize, 1)));
        gl::ActiveTexture(GL_TEXTURE0);
        // Bound even when uShadows is 0, so the sampler has a valid depth texture behind it.
        gl::BindTexture(GL_TEXTURE_2D, _shadowTex);
        p.Set("uShadowMap", 0);
        for (const DrawList::Batch& b : _list.batches()) {
            if (b.transparent != transparent || b.dissolve != dissolving || !b.visible) continue;
            DrawBatch(b);
            // Counted here and not in DrawBatch, so shadow passes add to drawCalls but not to
            // instances.
            _stats.instances += static_cast<int>(b.count);
        }
    }
}

// Meshes all labels into one vertex list and draws them with a single call. Expects blending on
// and culling off, as Render leaves them.
void Renderer::DrawLabels(const Camera& camera) {
    if (!_font || !_fontTexture || _list.texts().empty()) return;
    _stats.labels += _labels.Build(_list.texts(), camera, *_font);
    const std::vector<LabelMesher::Vertex>& vertices = _labels.vertices();
    if (vertices.empty()) return;
    gl::BindVertexArray(_labelVao);
    gl::BindBuffer(GL_ARRAY_BUFFER, _labelVbo);
    const std::size_t bytes = vertices.size() * sizeof(LabelMesher::Vertex);
    // Grows like the instance buffer, with a lower floor. With packed glm types a vertex is 36
    // bytes and a glyph 216, so 32 KiB holds 151 visible glyphs.
    if (bytes > _labelCapacity) {
        _labelCapacity = std::max<std::size_t>(bytes * 2, std::size_t{32} * 1024);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_labelCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    _label.Use();
    _label.Set("uViewProj", camera.viewProjection());
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, _fontTexture);
    _label.Set("uAtlas", 0);
    gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++_stats.drawCalls;
}

// Draws all particles as instances of the one quad, in list order without sorting. The camera's
// right and up axes go to the shader to orient the quads.
void Renderer::DrawParticles(const Camera& camera) {
    const std::vector<DrawList::ParticleInstance>& particles = _list.particles();
    if (particles.empty()) return;
    gl::BindVertexArray(_particleVao);
    gl::BindBuffer(GL_ARRAY_BUFFER, _particleVbo);
    const std::size_t bytes = particles.size() * sizeof(DrawList::ParticleInstance);
    if (bytes > _particleCapacity) {
        _particleCapacity = std::max<std::size_t>(bytes * 2, std::size_t{16} * 1024);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_particleCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), particles.data());
    _particle.Use();
    _particle.Set("uViewProj", camera.viewProjection());
    _particle.Set("uRight", camera.transform().right());
    _particle.Set("uUp", camera.transform().up());
    gl::DrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(particles.size()));
    ++_stats.drawCalls;
    _stats.particles += static_cast<int>(particles.size());
}

void Renderer::DrawPlanarShadows(const Camera& camera, const glm::vec3& lightDir) {
    gl::Enable(GL_STENCIL_TEST);
    // Passes only where the stencil is still 0 and then raises it, so overlapping shadows darken a
    // pixel once instead of adding up. This relies on Render having cleared the stencil.
    gl::StencilFunc(GL_EQUAL, 0, 0xFF);
    gl::StencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    gl::DepthMask(GL_FALSE);
    // Flattened along the light, the lit faces of a closed caster cover its whole shadow and
    // face up; the faces turned away land on the same pixels facing down and are culled.
    gl::Enable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    // Pulls the flattened triangles towards the camera, so they win the depth test against a floor
    // in the same plane.
    gl::PolygonOffset(-1.0f, -2.0f);
    _planar.Use();
    _planar.Set("uViewProj", camera.viewProjection());
    _planar.Set("uLightDir", lightDir);
    _planar.Set("uPlane", settings.shadowPlaneHeight);
    _planar.Set("uAlpha", settings.planarShadowAlpha);
    for (const DrawList::Batch& b : _list.batches()) {
        if (b.transparent || !b.castShadows) continue;
        DrawBatch(b);
    }
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    // Left on, this test would reject later transparent meshes, labels and particles wherever a
    // shadow was drawn.
    gl::Disable(GL_STENCIL_TEST);
    gl::Disable(GL_BLEND);
    gl::DepthMask(GL_TRUE);
    gl::Enable(GL_CULL_FACE);
}

// Stretches the scene texture over the viewport of the bound framebuffer. Render must switch away
// from the scene framebuffer first, because a texture cannot be sampled while it is being drawn
// to.
void Renderer::Composite(const Viewport& vp, const Viewport& source) {
    gl::Viewport(vp.x, vp.y, vp.width, vp.height);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, _sceneColor);
    // Same size: exact pixels; scaled up: smoothed.
    const GLint filter = source.width == vp.width && source.height == vp.height ? GL_NEAREST : GL_LINEAR;
    // Set each frame because the window or the render scale may have changed.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    _composite.Use();
    _composite.Set("uScene", 0);
    // A strength of 0 stands for the vignette being off.
    _composite.Set("uVignette", settings.vignette ? settings.vignetteStrength : 0.0f);
    gl::BindVertexArray(_emptyVao);
    // No attributes are bound, so the vertex shader has to produce the three corners by itself.
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    ++_stats.drawCalls;
}

// Runs a whole frame. Before Init succeeds, or with an empty viewport such as a minimised window,
// it just resets the statistics and returns.
void Renderer::Render(Scene& scene, Camera& camera, const Viewport& vp) {
    _stats = RenderStats{};
    if (!_ready || vp.width <= 0 || vp.height <= 0) return;
    // A positive setting wins over the default and is then held to 0.25 to 1. At 0.6 a 1280x720
    // viewport is drawn at 768x432; the max with 1 keeps tiny viewports from reaching a zero size.
    float scale = settings.renderScale > 0 ? settings.renderScale : (_softwareRasteriser ? 0.6f : 1.0f);
    scale = std::clamp(scale, 0.25f, 1.0f);
    // Always drawn off-screen and composited: the composite applies the vignette once per
    // window pixel and does the scaling (a scaled framebuffer blit is a slow path on software
    // rasterisers).
    const Viewport target{0, 0, std::max(1, static_cast<int>(static_cast<float>(vp.width) * scale)),
                          std::max(1, static_cast<int>(static_cast<float>(vp.height) * scale))};
    EnsureSceneTarget(target.width, target.height);
    // The camera gets the window viewport's size, not the reduced target's, before the passes ask
    // for its matrices.
    camera.pixelWidth = vp.width;
    camera.pixelHeight = vp.height;
    // Collect comes before Build because the sun it finds supplies the light direction that Build
    // needs.
    _list.Collect(scene);
    const Light* sun = _list.sun();
    glm::vec3 lightDir(0.35f, -0.85f, 0.4f);
    if (sun) lightDir = sun->transform().forward();
    lightDir = glm::normalize(lightDir);
    // Meshes go up before culling: one out of view now is ready when it comes into view.
    for (const MeshRenderer* mr : _list.renderers()) Upload(mr->sharedMesh);
    _list.Build(camera, lightDir, settings.shadowPlaneHeight);
    UploadInstances();
    const glm::mat4 lightViewProj = LightMatrix(camera, lightDir);
    _mode = settings.shadowMode == ShadowMode::Auto ? (_softwareRasteriser ? ShadowMode::Planar : ShadowMode::Map)
                                                    : settings.shadowMode;
    // A sun with shadows turned off overrides even an explicitly chosen mode.
    if (sun && !sun->shadows) _mode = ShadowMode::Off;
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LESS);
    // Clearing depth obeys the write mask, so it must be on before the shadow maps and the scene
    // are cleared.
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    // Without a map pass the textures are still created, since DrawMeshes binds one in every mode.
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
    // Opaque meshes fill the depth buffer first, so the later passes are hidden behind them
    // correctly.
    DrawMeshes(camera, lightViewProj, sun, false);
    if (_mode == ShadowMode::Planar) DrawPlanarShadows(camera, lightDir);

    gl::Enable(GL_BLEND);
    // Alpha gets its own factors so the target stays opaque: a half-transparent layer over alpha 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested but no longer written, so transparent surfaces, labels and particles
    // do not cut holes into each other.
    gl::DepthMask(GL_FALSE);
    DrawMeshes(camera, lightViewProj, sun, true);
    // Labels can be seen from behind and their quads follow no winding rule, so both sides are
    // drawn.
    gl::Disable(GL_CULL_FACE);
    DrawLabels(camera);
    DrawParticles(camera);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_DEPTH_TEST);
    // The scissor box has the target's size and would otherwise clip the composite in a larger
    // window.
    gl::Disable(GL_SCISSOR_TEST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    Composite(vp, target);
    // Unbinds the vertex array and program, so that GL code running after this does not change or
    // use them by accident.
    gl::BindVertexArray(0);
    gl::UseProgram(0);
}
