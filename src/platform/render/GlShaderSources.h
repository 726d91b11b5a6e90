#pragma once

// The GLSL 3.30 programs of the GL renderer.
namespace hw::glsl {

// Lit, fogged, optionally textured triangles of the 3D view.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Depth from a light's point of view, for its shadow map.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Coloured, textured or font quads, in the world or on the screen.
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;
// One triangle over the viewport, for the passes that read a whole picture.
extern const char* const kFullScreenVertex;
// Bloom, vignette, grain and the conversion to the screen's sRGB.
extern const char* const kPostFragment;
// The bloom's bright-pass and its separable blur.
extern const char* const kBrightFragment;
extern const char* const kBlurFragment;

}  // namespace hw::glsl
