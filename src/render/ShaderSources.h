// The GLSL sources of the renderer's programs.
#pragma once

// The lit program is put together at start-up: a head (version and the VERTEX_LIT or DISSOLVE
// defines), then kShade, then a stage body. The others are whole programs.
namespace ShaderSources {
extern const char* const kShade;
extern const char* const kLitVsBody;
extern const char* const kLitFsBody;
// Casters into the shadow map.
extern const char* const kDepthVs;
extern const char* const kDepthFs;
// World labels from the font atlas.
extern const char* const kLabelVs;
extern const char* const kLabelFs;
// Camera-facing particle quads.
extern const char* const kParticleVs;
extern const char* const kParticleFs;
// Casters flattened onto the floor plane.
extern const char* const kPlanarVs;
extern const char* const kPlanarFs;
// The 3D view onto the window, with the vignette.
extern const char* const kCompositeVs;
extern const char* const kCompositeFs;
}  // namespace ShaderSources
