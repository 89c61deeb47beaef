/*
 * Holds the GLSL source of the renderer's shaders as string literals, which live as long as the
 * program and need no freeing. Shared fog and surface snippets are macros that the preprocessor
 * pastes in front of a shader's own text. The mesh vertex shader feeds the lit fragment shader
 * when LIT is defined, and otherwise supplies the varyings that the surface fragment shaders read;
 * particles, sky and overlay have their own vertex shaders. The strings carry no version line, and
 * LIT, FEVER, SPECULAR and SOLID are switches they test but do not define, so both must be put in
 * front before compiling.
 */
#include "engine/render/GlShaders.h"

namespace engine::glsl {

namespace {
// Linear fog on the distance to the camera. The fog coordinate is affine in the distance, so a
// vertex shader may pass it on instead of the distance: it interpolates the same, and only the
// pixel clamps it (a long floor still fades along its length). 1 is clear, 0 or less all fog;
// 1 everywhere with the fog off.
#define QUILLO_FOG_COORD_GLSL                                                                 \
    "uniform vec4 u_FogColor;\n"                                                              \
    "uniform vec3 u_FogParams; // start, end, on\n"                                           \
    "float FogCoord(float dist) {\n"                                                          \
    "    if (u_FogParams.z < 0.5) return 1.0;\n"                                              \
    "    return (u_FogParams.y - dist) / max(u_FogParams.y - u_FogParams.x, 1e-4);\n"         \
    "}\n"                                                                                     \
    "vec3 Fogged(vec3 c, float coord) { return mix(u_FogColor.rgb, c, clamp(coord, 0.0, 1.0)); }\n"
// The output and the fog of every surface shader. The surface prelude adds what the mesh and
// particle vertex shaders pass on (a shader that reads none of a varying may leave it unused) and
// the camera; the lit shader, lit per vertex, needs only the fog.
#define QUILLO_FOG_GLSL                                                                       \
    "out vec4 o_Color;\n"                                                                      \
    QUILLO_FOG_COORD_GLSL                                                                     \
    "vec3 ApplyFog(vec3 c, float dist) { return Fogged(c, FogCoord(dist)); }\n"
// Belongs at the top of a fragment shader, since it declares the output, the fog functions and the
// inputs that main() uses. With fog from 10 to 50, a distance of 30 gives the coordinate (50 - 30)
// / 40 = 0.5, an even mix of surface and fog colour.
#define QUILLO_SURFACE_GLSL                                                                   \
    QUILLO_FOG_GLSL                                                                           \
    "in vec3 v_WorldPos;\n"                                                                    \
    "in vec3 v_Normal;\n"                                                                      \
    "in vec2 v_UV;\n"                                                                          \
    "in vec4 v_Color;\n"                                                                       \
    "uniform vec3 u_CameraPos;\n"                                                              \
    "float CameraDistance() { return length(v_WorldPos - u_CameraPos); }\n"
}  // namespace

// Moves a vertex by its bone first and by u_Model second, so bone matrices work in the mesh's own
// space. The bone index arrives as a float: adding 0.5 before the cast turns 1.99 into 2, and the
// clamp keeps it below u_BoneCount, which must not exceed the 16 entries of u_Bones. A count of 0
// skips the bones altogether.
const char* MeshVertex() {
    // The fog functions are pasted in under LIT alone, because the other variants leave fog to the
    // pixel. At share 1 the tones are _Color and _ShadowColor times the vertex colour; at share 0
    // they are the vertex colour and 0.62 of it. The wrapped diffuse is 1 facing the light, 0.5
    // side-on and 0 facing away. Saturation -1 gives grey and 0 changes nothing. A fever of 1 at
    // share 1 leaves 30% of the bright tone, mixes in 70% of _FeverColor, adds 0.08 and cuts the
    // highlight to 0.3.
    return "#ifdef LIT\n" QUILLO_FOG_COORD_GLSL "#endif\n" R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in vec2 a_UV2;
layout(location = 5) in vec2 a_BoneShare;  // bone index, share of the material's colours
uniform mat4 u_Model;
uniform mat4 u_ViewProj;
uniform mat3 u_NormalMatrix;
uniform mat4 u_Bones[16];
uniform int u_BoneCount;
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
#ifdef LIT
uniform vec4 _Color;
uniform vec4 _ShadowColor;
uniform float _PerRenderHueShift;
uniform float _PerRenderSaturation;
uniform vec3 u_LightDir;   // towards the light
uniform vec3 u_LightColor;
uniform vec3 u_Ambient;
uniform vec3 u_CameraPos;
#ifdef FEVER
uniform vec4 _FeverColor;
uniform float _Fever;
#endif
// Lighting is worked out per vertex, as phones do for small lit models: the pixel only picks
// between the two finished tones (adds the highlight) and mixes in the fog.
out vec4 v_Dark;    // rgb: the shadow tone under the ambient light; a: wrapped diffuse
out vec4 v_Bright;  // rgb: the lit tone under the light; a: alpha
out float v_Fog;    // fog coordinate
#ifdef SPECULAR
uniform vec4 _SpecularColor;
out vec3 v_Half;    // between the light and the eye
out vec3 v_Shine;   // the highlight's colour, with what the fever leaves of it
#endif

// Hue turns around the grey axis (1 = a full turn); saturation scales the distance from grey.
// Both are linear in the colour, so turning the two tones here equals turning the lit result.
// One turn serves both tones: sines and cosines are the dearest part of a vertex.
mat3 HueTurn(float hue) {
    if (hue == 0.0) return mat3(1.0);
    float a = hue * 6.2831853;
    float ca = cos(a), sa = sin(a);
    const float k = 0.57735027;  // the grey axis, normalised
    float d = k * k * (1.0 - ca), s = k * sa;
    // ca * I + sa * [k]x + (1 - ca) * k k^T, column by column
    return mat3(ca + d, d + s, d - s,
                d - s, ca + d, d + s,
                d + s, d - s, ca + d);
}
vec3 Saturation(vec3 c, float sat) {
    float l = dot(c, vec3(0.299, 0.587, 0.114));
    return max(mix(vec3(l), c, max(0.0, 1.0 + sat)), 0.0);
}
#endif
void main() {
    vec4 local = vec4(a_Position, 1.0);
    vec3 normal = a_Normal;
    if (u_BoneCount > 0) {
        mat4 bone = u_Bones[clamp(int(a_BoneShare.x + 0.5), 0, u_BoneCount - 1)];
        local = bone * local;
        normal = mat3(bone) * normal;  // bones turn and move, they do not stretch
    }
    vec4 wp = u_Model * local;
    v_WorldPos = wp.xyz;
    v_Normal = u_NormalMatrix * normal;
    v_UV = a_UV;
    v_Color = a_Color;
#ifdef LIT
    // A flat detail of a merged model (share 0) keeps its own colour with the usual darker shadow.
    float share = a_BoneShare.y;
    vec3 tint = mix(vec3(1.0), _Color.rgb, share) * a_Color.rgb;
    vec3 shade = mix(vec3(0.62), _ShadowColor.rgb, share) * a_Color.rgb;
    float hue = _PerRenderHueShift + a_UV2.x;
    float sat = _PerRenderSaturation + a_UV2.y;
    // Wrapped diffuse, cut into the two tones by the pixel.
    float wrap = dot(normalize(v_Normal), u_LightDir) * 0.5 + 0.5;
    mat3 turn = HueTurn(hue);
    vec3 dark = Saturation(turn * shade, sat) * (1.0 + u_Ambient);
    vec3 bright = Saturation(turn * tint, sat) * u_LightColor;
    float keep = 1.0;
#ifdef FEVER
    float fever = clamp(_Fever, 0.0, 1.0) * share;
    dark = mix(dark, _FeverColor.rgb * 0.75, fever * 0.7) + fever * 0.08;
    bright = mix(bright, _FeverColor.rgb, fever * 0.7) + fever * 0.08;
    keep = 1.0 - fever * 0.7;
#endif
    v_Dark = vec4(dark, wrap);
    v_Bright = vec4(bright, mix(1.0, _Color.a, share) * a_Color.a);
    vec3 toEye = u_CameraPos - wp.xyz;
    v_Fog = FogCoord(length(toEye));
#ifdef SPECULAR
    v_Half = normalize(u_LightDir + normalize(toEye));
    v_Shine = mix(vec3(1.0), _SpecularColor.rgb * _SpecularColor.a, share) * keep;
#endif
#endif
    gl_Position = u_ViewProj * wp;
}
)";
}

// Picks between the two tones with a narrow blend: wrapped diffuse below 0.42 shows the dark tone,
// above 0.58 the bright one, and 0.5 an even mix. In cosines to the light that band runs from
// -0.16 to 0.16. The highlight is multiplied by the same factor, so it fades out in the shadow.
const char* LitFragment() {
    // Declares its own inputs instead of using the surface prelude, as distance and lighting
    // arrive finished from the vertex shader. SPECULAR has to be set for both stages or neither,
    // because v_Half and v_Shine are written under that switch. Interpolation changes the length
    // of both vectors, so the cosine is divided by their lengths, with 1e-12 guarding against a
    // zero one.
    return QUILLO_FOG_COORD_GLSL R"(
in vec4 v_Dark;
in vec4 v_Bright;
in float v_Fog;
#ifdef SPECULAR
in vec3 v_Normal;
in vec3 v_Half;
in vec3 v_Shine;
#endif
out vec4 o_Color;

void main() {
    float lit = smoothstep(0.42, 0.58, v_Dark.a);
    vec3 col = mix(v_Dark.rgb, v_Bright.rgb, lit);
#ifdef SPECULAR
    // A small hard highlight: the half-vector within about 10 degrees of the normal (the band
    // where the 40th power of the cosine passes 0.5 to 0.56). One root for both lengths.
    float cosine = dot(v_Normal, v_Half) * inversesqrt(max(dot(v_Normal, v_Normal) * dot(v_Half, v_Half), 1e-12));
    col += v_Shine * (smoothstep(0.98282, 0.98561, cosine) * lit);
#endif
    o_Color = vec4(Fogged(col, v_Fog), v_Bright.a);
}
)";
}

// _MainTex_ST holds the texture scale in xy and the offset in zw: a UV of 0.5 with scale 2 and
// offset 0.25 samples at 1.25. Fog changes the colour but leaves alpha alone, so blended surfaces
// stay as transparent in fog as out of it.
const char* UnlitFragment() {
    return QUILLO_SURFACE_GLSL R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
void main() {
    vec4 c = _Color * v_Color * texture(_MainTex, v_UV * _MainTex_ST.xy + _MainTex_ST.zw);
    o_Color = vec4(ApplyFog(c.rgb, CameraDistance()), c.a);
}
)";
}

// Blends a view-dependent water colour with a shore colour where the opaque scene lies close
// behind the surface. The scene depth is fetched by the pixel's own coordinates, so the depth
// texture must match the framebuffer being drawn pixel for pixel. With u_HasDepth at 0 the shore
// step is skipped and the texture is not read.
const char* WaterFragment() {
    // EyeDepth turns stored depth 0..1 back into distance. With near 1 and far 100, depth 0 gives
    // 1, depth 1 gives 100, and 0.5 gives 200 / 101, about 1.98, in perspective but 50.5 in
    // orthographic. Shore strength is 1 where scene and water meet and 0 from _ShoreDistance on: a
    // distance of 2 and a thickness of 1 give 0.5. The 1e-3 minimum is there because smoothstep is
    // undefined when its edges are equal.
    return QUILLO_SURFACE_GLSL R"(
uniform vec4 _MainColor;
uniform vec4 _DepthColor;
uniform vec4 _Object_Depth_Color;
uniform float _ShoreDistance;
uniform vec3 u_LightDir;
uniform sampler2D u_DepthTexture;
uniform int u_HasDepth;
uniform vec2 u_NearFar;
uniform int u_Ortho;

float EyeDepth(float d) {
    float n = u_NearFar.x, f = u_NearFar.y;
    float z = d * 2.0 - 1.0;
    if (u_Ortho != 0) return (z * (f - n) + (f + n)) * 0.5;
    return 2.0 * n * f / (f + n - z * (f - n));
}

void main() {
    vec3 n = normalize(v_Normal);
    vec3 v = normalize(u_CameraPos - v_WorldPos);
    // Looking straight down shows the deep colour, grazing views the surface colour.
    float facing = clamp(abs(dot(n, v)), 0.0, 1.0);
    vec3 col = mix(_MainColor.rgb, _DepthColor.rgb, facing);
    if (u_HasDepth != 0) {
        float scene = EyeDepth(texelFetch(u_DepthTexture, ivec2(gl_FragCoord.xy), 0).r);
        float thickness = scene - EyeDepth(gl_FragCoord.z);
        float shore = 1.0 - smoothstep(0.0, max(_ShoreDistance, 1e-3), thickness);
        col = mix(col, _Object_Depth_Color.rgb, shore * _Object_Depth_Color.a);
    }
    col *= mix(0.85, 1.05, dot(n, u_LightDir) * 0.5 + 0.5);
    col = ApplyFog(col, CameraDistance());
    o_Color = vec4(col, _MainColor.a);
}
)";
}

// Uses no texture, so none has to be bound. In full fog the colour becomes u_FogColor while alpha
// stays that of the material times the vertex.
const char* FogPlaneFragment() {
    return QUILLO_SURFACE_GLSL R"(
uniform vec4 _Color;
void main() {
    vec4 c = _Color * v_Color;
    o_Color = vec4(ApplyFog(c.rgb, CameraDistance()), c.a);
}
)";
}

// The texture's red channel is glyph coverage and scales alpha alone, so soft glyph edges keep the
// full text colour. Pixels under about one 255th of alpha are discarded, which keeps the empty
// parts of a glyph's quad from writing depth as well as colour.
const char* TextFragment() {
    return QUILLO_SURFACE_GLSL R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
void main() {
    vec4 c = _Color * v_Color;
    float coverage = texture(_MainTex, v_UV).r;
    if (c.a * coverage < 0.004) discard;
    o_Color = vec4(ApplyFog(c.rgb, CameraDistance()), c.a * coverage);
}
)";
}

// Spreads each quad along the camera's right and up axes after the centre has gone through
// u_Model, so the object's rotation and scale move the centres but do not turn or resize the
// particles. Corners of -1 and 1 give a quad as wide as its size: size 2 puts them 1 unit either
// side of the centre. v_Normal is not written here, so the paired fragment shader must not read
// it.
const char* ParticleVertex() {
    return R"(
layout(location = 0) in vec3 a_Position;  // particle centre
layout(location = 1) in vec3 a_Normal;    // corner x, corner y, size
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
uniform mat4 u_Model;
uniform mat4 u_ViewProj;
uniform vec3 u_CameraRight;
uniform vec3 u_CameraUp;
out vec3 v_WorldPos;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    vec3 centre = (u_Model * vec4(a_Position, 1.0)).xyz;
    vec3 wp = centre + (u_CameraRight * a_Normal.x + u_CameraUp * a_Normal.y) * (a_Normal.z * 0.5);
    v_WorldPos = wp;
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = u_ViewProj * vec4(wp, 1.0);
}
)";
}

// The round shape relies on UVs running 0 to 1 across the quad: d is then 0 at the centre, 1 at
// the middle of an edge and about 1.41 in a corner. Softness sets where the fade begins, 0.35 at 1
// and 0.665 at 0.5. Below 0.001 the step drops the round mask, so the corners stay filled.
const char* ParticleFragment() {
    return QUILLO_SURFACE_GLSL R"(
uniform vec4 _Color;
uniform float _Softness;  // 0: hard squares (confetti), 1: soft round puffs
void main() {
    vec4 c = _Color * v_Color;
    float d = length(v_UV * 2.0 - 1.0);
    float round = 1.0 - smoothstep(mix(0.98, 0.35, _Softness), 1.0, d);
    float a = c.a * mix(1.0, round, step(0.001, _Softness));
    if (a < 0.004) discard;
    o_Color = vec4(ApplyFog(c.rgb, CameraDistance()), a);
}
)";
}

// The sky is a grid of screen-space cells coloured per vertex, so its pixels cost no more than
// a flat fill. Rows are spaced evenly in the square root of the gradient coordinate: tight at
// the horizon, where the gradient bends most, loose towards the zenith and the ground.
#define QUILLO_SKY_COLUMNS 12
#define QUILLO_SKY_ROWS 64
// Two macros are needed because # does not expand its argument: QUILLO_STR(QUILLO_SKY_ROWS) yields
// the text 64, while QUILLO_STR2 alone would yield the macro's name.
#define QUILLO_STR2(x) #x
#define QUILLO_STR(x) QUILLO_STR2(x)

// 12 * 64 cells of 6 vertices make 4608. The shader gets its grid size from the same two macros,
// so count and grid change together.
int SkyVertexCount() { return QUILLO_SKY_COLUMNS * QUILLO_SKY_ROWS * 6; }

// Builds the grid from gl_VertexID alone, with no vertex attributes. Vertex 77 is corner 5 of cell
// 12, which is column 0 and row edge 2. Cells that share an edge compute it from the same row
// number, so no cracks open between them. Position z equals w, which puts the sky at depth 1, so
// the depth test must accept a value equal to a depth buffer cleared to 1.
const char* SkyVertex() {
    // With tiling 1 and offset 0, row 32 lies at 0.5 and row 33 only about 0.0005 above it, while
    // the last row is about 0.03 high. A tiling near 0 falls back to even rows rather than
    // dividing by it, and the first and last edges are pinned to 0 and 1 so rounding leaves no gap
    // at the screen's border. An exponent below 1 leaves the horizon colour sooner: t 0.25 with
    // exponent 0.5 is already halfway. The bands change brightness by at most 2.5%.
    return "const int kColumns = " QUILLO_STR(QUILLO_SKY_COLUMNS) ";\nconst int kRows = " QUILLO_STR(QUILLO_SKY_ROWS) ";\n" R"(
uniform vec4 _SkyColor;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;
uniform vec4 _Offset;
uniform vec4 _Tiling;
uniform vec4 _PreOffset;
uniform float _Exponent;
uniform float u_SkyFloor;  // the view's bottom fraction solid ground covers: no sky under it
out vec3 v_Color;
// A sine-shaped wave of period 2 pi from two parabolas: the faint bands need no exact sine.
float Wave(float x) {
    float t = fract(x * 0.15915494 + 0.5) * 2.0 - 1.0;
    return 4.0 * t * (1.0 - abs(t));
}
float SignedRoot(float t) { return sign(t) * sqrt(abs(t)); }
// The view height of a row's lower edge.
float RowY(int row) {
    float y = float(row) / float(kRows);
    if (abs(_Tiling.y) > 1e-6) {
        float s0 = SignedRoot(_Offset.y * 2.0 - 1.0);
        float s1 = SignedRoot((_Tiling.y + _Offset.y) * 2.0 - 1.0);
        float s = mix(s0, s1, y);
        y = ((s * abs(s) + 1.0) * 0.5 - _Offset.y) / _Tiling.y;
    }
    if (row == 0) y = 0.0;
    if (row == kRows) y = 1.0;
    return y;
}
void main() {
    // Two triangles per cell; corners (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1).
    int cell = gl_VertexID / 6;
    int corner = gl_VertexID - cell * 6;
    int dx = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
    int dy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
    int column = cell - (cell / kColumns) * kColumns + dx;
    int row = cell / kColumns + dy;
    // A row wholly under the ground folds to a point: nothing of it reaches a pixel.
    if (RowY(cell / kColumns + 1) <= u_SkyFloor) {
        v_Color = vec3(0.0);
        gl_Position = vec4(-2.0, -2.0, 1.0, 1.0);
        return;
    }
    // Screen-space gradient: the camera script scrolls _Offset with yaw and pitch so the horizon
    // stays put in the world; _PreOffset scrolls the faint bands (a waterfall).
    vec2 screen = vec2(float(column) / float(kColumns), RowY(row));
    vec2 uv = screen * _Tiling.xy + _Offset.xy;
    float t = uv.y * 2.0 - 1.0;
    float e = max(_Exponent, 0.05);
    vec3 col = t >= 0.0 ? mix(_HorizonColor.rgb, _SkyColor.rgb, pow(clamp(t, 0.0, 1.0), e))
                        : mix(_HorizonColor.rgb, _GroundColor.rgb, pow(clamp(-t, 0.0, 1.0), e));
    vec2 b = uv + _PreOffset.xy;
    float bands = Wave(b.y * 18.849556 + Wave(b.x * 6.2831853) * 1.5) * Wave(b.y * 7.0 - b.x * 3.1415927);
    v_Color = col * (1.0 + 0.025 * bands);
    // On the far plane: the sky only fills what opaque geometry left.
    gl_Position = vec4(screen * 2.0 - 1.0, 1.0, 1.0);
}
)";
}

// Here v_Color is a vec3 with the finished sky colour, unlike the vec4 of the same name in the
// other shaders, so this pairs with SkyVertex.
const char* SkyFragment() {
    return R"(
in vec3 v_Color;
out vec4 o_Color;
void main() { o_Color = vec4(v_Color, 1.0); }
)";
}

#undef QUILLO_STR
#undef QUILLO_STR2
#undef QUILLO_SKY_ROWS
#undef QUILLO_SKY_COLUMNS

// Maps pixels with a bottom-left origin to clip space without flipping y: on a 540x960 screen (0,
// 0) becomes (-1, -1) and (270, 480) the centre. u_ScreenSize must not be 0 on either axis.
const char* OverlayVertex() {
    return R"(
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec4 a_Color;
uniform vec2 u_ScreenSize;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = vec4(a_Position / u_ScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

// In coverage mode the colour comes from the vertex and the red channel scales its alpha: coverage
// 0.5 with alpha 0.8 gives 0.4. Multiplying an R8 sample like an ordinary image would lose green
// and blue, as those channels read as 0. SOLID leaves the texture out, so it suits shapes whose
// colour is wholly in their vertices.
const char* OverlayFragment() {
    return R"(
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D u_Texture;
uniform int u_Coverage;  // R8 atlases hold coverage only
out vec4 o_Color;
void main() {
#ifdef SOLID
    o_Color = v_Color;  // plain rectangles: sampling a white texel per pixel would only cost time
#else
    vec4 t = texture(u_Texture, v_UV);
    o_Color = u_Coverage != 0 ? vec4(v_Color.rgb, v_Color.a * t.r) : t * v_Color;
#endif
}
)";
}

#undef QUILLO_SURFACE_GLSL
#undef QUILLO_FOG_GLSL
#undef QUILLO_FOG_COORD_GLSL

}  // namespace engine::glsl
