#pragma once
// GLSL bodies of the renderer's shaders, written once for GL 3.3 core and GLES 3.0: the backend
// puts the version line (and precision for ES) in front. Attribute slots: 0 position, 1 normal,
// 2 uv, 3 colour, 4 uv2.
namespace engine::glsl {

const char* MeshVertex();      // world position, normal, colour, uv, uv2 for the surface shaders
const char* LitFragment();
const char* UnlitFragment();
const char* WaterFragment();
const char* FogPlaneFragment();
const char* TextFragment();
const char* ParticleVertex();
const char* ParticleFragment();
const char* SkyVertex();       // a grid drawn with SkyVertexCount() vertices and no buffers
int SkyVertexCount();
const char* SkyFragment();
const char* OverlayVertex();
const char* OverlayFragment();

}  // namespace engine::glsl
