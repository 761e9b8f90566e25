/*
 * Holds the GLSL text that ShaderProgram compiles, mostly as vertex and fragment pairs whose out
 * and in variables must agree in name and type. The mesh programs share one attribute layout, with
 * the position at 0 and the instance matrix's columns at 2 to 5, so the shadow passes can read the
 * same buffers as the lit pass. Uniforms are found by name at run time, so renaming one here means
 * renaming it where it is set.
 */
#include "render/ShaderSources.h"

namespace ShaderSources {

// The lighting shared by both stages: per pixel normally, per vertex (VERTEX_LIT) where
// fragments are dear (software rasterisers), which suits the flat low-poly look.
const char* const kShade = R"(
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

// Calls shade, so kShade has to stand before it. The normal is divided by each column's squared
// length and then multiplied by the matrix: with a scale of 2 along x, its x part becomes x / 4 *
// 2 = x / 2, as the inverse transpose would give. The 1e-8 floor avoids dividing by zero on a
// flattened axis. This holds for rotation and scale but not for shear. With VERTEX_LIT the shadow
// factor is fixed at 1, so those vertices are lit as if unshadowed.
const char* const kLitVsBody = R"(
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

// shadowAt returns 1 for fully lit, also for points outside the map and for instances whose
// vParams.z is below 0.5. The bias grows from 0.0015 facing the light to 0.0045 at a grazing
// angle; without it surfaces would shadow themselves in stripes. The dissolve hashes world cells
// 1/12 unit wide to a value from 0 to 1, so vParams.y = 0 keeps every cell and higher values drop
// more of them. In shade, uFog = (30, 70) at distance 50 gives fog 0.5, and 0.5 * 0.85 mixes in
// 42.5% fog colour.
const char* const kLitFsBody = R"(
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

// Skips location 1 because depth needs no normals. uLightViewProj must be the matrix the lit pass
// uses for vLightPos, or shadows would be looked up in the wrong place.
const char* const kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0); }
)";

// Empty on purpose: depth is written without any fragment output.
const char* const kDepthFs = R"(#version 330 core
void main() {}
)";

// The vertices are already in world space, so there is no instance matrix and only the camera's
// transform is applied.
const char* const kLabelVs = R"(#version 330 core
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

// Only the atlas's alpha is used, while the colour comes from the vertex. Nearly clear texels are
// discarded, so they write neither colour nor depth around a glyph.
const char* const kLabelFs = R"(#version 330 core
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

const char* const kParticleVs = R"(#version 330 core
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

// Rounds the quad into a soft disc. The distance d reaches 1 at 0.5 from the centre; alpha stays
// full up to d = 0.55, is half at 0.775 and is gone at 1.
const char* const kParticleFs = R"(#version 330 core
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
const char* const kPlanarVs = R"(#version 330 core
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

// vAbove is the height before kPlanarVs flattens the vertex. There a point 2 above the plane under
// light (0.6, -0.8, 0) moves by 2 / 0.8 = 2.5 light lengths, 1.5 along x. Capping the light's y at
// -0.2 keeps a nearly level light from stretching shadows without end. Overlapping casters would
// darken the floor twice if the stencil did not limit each pixel to one write.
const char* const kPlanarFs = R"(#version 330 core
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
const char* const kCompositeVs = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// kCompositeVs makes its corners (-1, -1), (3, -1) and (-1, 3) from gl_VertexID alone, so no
// vertex buffer is needed, and vUv runs from 0 to 1 over the visible part. In a window corner q is
// (0.55, 0.45), about 0.71 long, where smoothstep gives about 0.92; a uVignette of 0.28 then
// leaves about 74% brightness. A strength of 0 copies the scene unchanged.
const char* const kCompositeFs = R"(#version 330 core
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

}  // namespace ShaderSources
