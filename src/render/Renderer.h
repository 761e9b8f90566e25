// Draws the 3D scene: lit, shadowed, instanced meshes, world labels, particles and a vignette.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <glm/glm.hpp>
#include "render/DrawList.h"
#include "render/LabelMesher.h"
#include "render/ShaderProgram.h"

class Scene;
class Camera;
class Mesh;
class Light;
struct ImFont;

// A rectangle of the window's drawable in pixels, origin bottom-left (OpenGL's convention).
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// How shadows are made: a shadow map with soft (PCF) edges; or, where each shadow-map pass
// costs tens of milliseconds (software rasterisers), the casters flattened onto the floor plane.
enum class ShadowMode { Auto, Map, Planar, Off };

struct RenderSettings {
    ShadowMode shadowMode = ShadowMode::Auto;
    int shadowMapSize = 2048;
    // Floor height planar shadows are laid on.
    float shadowPlaneHeight = 0.06f;
    float planarShadowAlpha = 0.28f;
    // Lighting per vertex instead of per pixel; read at Init. Software rasterisers light per
    // vertex unless pixelLightingOnSoftware.
    bool vertexLighting = false;
    bool pixelLightingOnSoftware = false;
    // The 3D view is drawn at this fraction of the window's pixels and scaled up (the canvas
    // stays sharp); 0 = automatic: 0.6 on software rasterisers, else 1.
    float renderScale = 0.0f;
    bool vignette = true;
    float vignetteStrength = 0.28f;
    // Distance fog towards the background colour, in world units from the camera.
    float fogStart = 30.0f;
    float fogEnd = 70.0f;
};

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    int labels = 0;
    int particles = 0;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current OpenGL 3.3 context with the entry points loaded.
    bool Init(std::string& error);
    void Shutdown();

    // The font atlas (texture and font) world labels are drawn with; none means no labels.
    void SetLabelFont(unsigned texture, const ImFont* font);

    // Draws the scene through the camera into the viewport (the camera's pixel size is set
    // to the viewport's). Reads the scene only.
    void Render(Scene& scene, Camera& camera, const Viewport& viewport);

    RenderSettings settings;
    const RenderStats& stats() const { return _stats; }
    // The mode the last frame used (Auto resolved).
    ShadowMode shadowMode() const { return _mode; }
    bool softwareRasteriser() const { return _softwareRasteriser; }

private:
    struct GpuMesh;

    GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
    // The draw list's instances into the instance buffer.
    void UploadInstances();
    void BindInstances(GpuMesh& mesh, std::uint32_t first);
    // One instanced draw of the batch's submesh.
    void DrawBatch(const DrawList::Batch& b);
    glm::mat4 LightMatrix(const Camera& camera, const glm::vec3& lightDir) const;
    void DrawShadows(const glm::mat4& lightViewProj);
    void DrawMeshes(const Camera& camera, const glm::mat4& lightViewProj, const Light* sun, bool transparent);
    void DrawLabels(const Camera& camera);
    void DrawParticles(const Camera& camera);
    void DrawPlanarShadows(const Camera& camera, const glm::vec3& lightDir);
    void EnsureShadowMap();
    void EnsureSceneTarget(int width, int height);
    void Composite(const Viewport& vp, const Viewport& source);

    bool _ready = false;
    ShaderProgram _lit;
    ShaderProgram _litDissolve;
    ShaderProgram _depth;
    ShaderProgram _label;
    ShaderProgram _particle;
    ShaderProgram _planar;
    ShaderProgram _composite;
    unsigned _emptyVao = 0;
    ShadowMode _mode = ShadowMode::Map;
    bool _softwareRasteriser = false;
    unsigned _sceneFbo = 0, _sceneColor = 0, _sceneDepth = 0;
    int _sceneWidth = 0, _sceneHeight = 0;
    unsigned _instanceVbo = 0;
    std::size_t _instanceCapacity = 0;
    unsigned _labelVao = 0, _labelVbo = 0;
    std::size_t _labelCapacity = 0;
    unsigned _particleVao = 0, _particleVbo = 0, _quadVbo = 0;
    std::size_t _particleCapacity = 0;
    // Two shadow maps used in turn: a software rasteriser still reading last frame's map
    // would otherwise make this frame's shadow pass wait for it.
    unsigned _shadowFbos[2] = {0, 0}, _shadowTexs[2] = {0, 0};
    unsigned _shadowFbo = 0, _shadowTex = 0;
    int _shadowIndex = 0;
    int _shadowSize = 0;
    unsigned _fontTexture = 0;
    const ImFont* _font = nullptr;

    std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> _meshes;
    DrawList _list;
    LabelMesher _labels;
    RenderStats _stats;
    long long _frameNo = 0;
};
