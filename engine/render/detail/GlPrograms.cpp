/*
 * Turns GLSL source text into linked GL programs on demand and maps material shader names to
 * program kinds. Ensure picks the sources and defines for a kind, then Build compiles both stages,
 * links them and stores the id and uniform locations in that kind's slot. A slot marked built with
 * a zero id records a failure, so later calls answer from the slot without touching GL. Building
 * and destroying programs need the GL context to be current.
 */
#include "engine/render/detail/GlPrograms.h"

#include "engine/core/Log.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Material.h"

namespace engine::gl {

namespace {

// True (and the driver's log written) when a shader or program did not reach `status`.
template <typename GetIv, typename GetLog>
bool Failed(GLuint object, GLenum status, GetIv getIv, GetLog getLog, const char* what) {
    GLint ok = 0;
    getIv(object, status, &ok);
    if (ok) return false;
    // A longer driver log is cut to fit, with its terminator kept.
    char log[2048];
    getLog(object, sizeof log, nullptr, log);
    Log::ErrorF("GlBackend - {} failed: {}", what, log);
    return true;
}

// Returns 0 on failure with the shader object already deleted, so the caller only cleans up
// non-zero names.
GLuint Compile(GLenum type, const std::string& src) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    if (Failed(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, "shader compile")) {
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

Programs::~Programs() {
    for (auto& p : m_programs) {
        if (p.id) glDeleteProgram(p.id);
    }
}

// GLSL wants the version line ahead of any other code, so this text must come before the defines
// and the source. ES fragment shaders have no default float precision, hence the extra lines
// there.
std::string Programs::Header() const {
    return m_gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
                  : "#version 330 core\n";
}

bool Programs::Build(Kind k, const char* vs, const char* fs, const std::string& defines) {
    GLuint v = Compile(GL_VERTEX_SHADER, Header() + defines + vs);
    GLuint f = Compile(GL_FRAGMENT_SHADER, Header() + defines + fs);
    // Both stages are compiled before this test, so one run logs the errors of both.
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // GL only marks an attached shader for deletion; it is freed when the program goes.
    glDeleteShader(v);
    glDeleteShader(f);
    if (Failed(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, "program link")) {
        glDeleteProgram(p);
        return false;
    }
    // The slot is written only after a good link, so a failure leaves its id at 0.
    Program& prog = (*this)[k];
    prog.id = p;
    Locations& l = prog.loc;
    // Gives -1 for a name the linker dropped as unused as well as for one the source lacks.
    auto u = [p](const char* n) { return glGetUniformLocation(p, n); };
    l.model = u("u_Model");
    l.viewProj = u("u_ViewProj");
    l.normalMatrix = u("u_NormalMatrix");
    l.fogColor = u("u_FogColor");
    l.fogParams = u("u_FogParams");
    l.cameraPos = u("u_CameraPos");
    l.lightDir = u("u_LightDir");
    l.lightColor = u("u_LightColor");
    l.ambient = u("u_Ambient");
    l.color = u("_Color");
    l.shadowColor = u("_ShadowColor");
    l.specularColor = u("_SpecularColor");
    l.feverColor = u("_FeverColor");
    l.fever = u("_Fever");
    l.hue = u("_PerRenderHueShift");
    l.saturation = u("_PerRenderSaturation");
    l.mainTex = u("_MainTex");
    l.mainTexST = u("_MainTex_ST");
    l.mainColor = u("_MainColor");
    l.depthColor = u("_DepthColor");
    l.objectDepthColor = u("_Object_Depth_Color");
    l.shoreDistance = u("_ShoreDistance");
    l.depthTexture = u("u_DepthTexture");
    l.hasDepth = u("u_HasDepth");
    l.nearFar = u("u_NearFar");
    l.ortho = u("u_Ortho");
    l.cameraRight = u("u_CameraRight");
    l.cameraUp = u("u_CameraUp");
    l.softness = u("_Softness");
    l.skyColor = u("_SkyColor");
    l.horizonColor = u("_HorizonColor");
    l.groundColor = u("_GroundColor");
    l.offset = u("_Offset");
    l.tiling = u("_Tiling");
    l.preOffset = u("_PreOffset");
    l.exponent = u("_Exponent");
    l.skyFloor = u("u_SkyFloor");
    l.screenSize = u("u_ScreenSize");
    l.texture = u("u_Texture");
    l.coverage = u("u_Coverage");
    l.bones = u("u_Bones[0]");
    l.boneCount = u("u_BoneCount");
    // glUniform calls act on the program in use, so it is bound here and unbound afterwards.
    // Sampler units stay with the program: colour textures read unit 0, the depth texture unit 1,
    // and draws must bind to match.
    glUseProgram(p);
    if (l.mainTex >= 0) glUniform1i(l.mainTex, 0);
    if (l.texture >= 0) glUniform1i(l.texture, 0);
    if (l.depthTexture >= 0) glUniform1i(l.depthTexture, 1);
    if (l.boneCount >= 0) glUniform1i(l.boneCount, 0);
    glUseProgram(0);
    return true;
}

bool Programs::Ensure(Kind k) {
    Program& p = (*this)[k];
    if (p.built) return p.id != 0;
    // Set before building, so a program that fails is not compiled again on the next call.
    p.built = true;
    using namespace glsl;
    // The lit kinds are ordered so that their distance from Lit is a bit mask: LitFever gives 2,
    // which adds only FEVER, and LitSpecularFever gives 3, which adds both. Reordering the enum
    // would break this.
    const int lit = static_cast<int>(k) - static_cast<int>(Kind::Lit);
    switch (k) {
        case Kind::Lit:
        case Kind::LitSpecular:
        case Kind::LitFever:
        case Kind::LitSpecularFever: {
            std::string defines = "#define LIT\n";
            if (lit & kLitSpecularBit) defines += "#define SPECULAR\n";
            if (lit & kLitFeverBit) defines += "#define FEVER\n";
            return Build(k, MeshVertex(), LitFragment(), defines);
        }
        case Kind::Unlit: return Build(k, MeshVertex(), UnlitFragment());
        case Kind::Water: return Build(k, MeshVertex(), WaterFragment());
        case Kind::FogPlane: return Build(k, MeshVertex(), FogPlaneFragment());
        case Kind::Text: return Build(k, MeshVertex(), TextFragment());
        case Kind::Particle: return Build(k, ParticleVertex(), ParticleFragment());
        case Kind::Sky: return Build(k, SkyVertex(), SkyFragment());
        case Kind::Overlay: return Build(k, OverlayVertex(), OverlayFragment());
        // Same sources as Overlay; only the define sets them apart.
        case Kind::OverlaySolid: return Build(k, OverlayVertex(), OverlayFragment(), "#define SOLID\n");
        case Kind::Count: break;
    }
    return false;
}

// Lit names the plain variant only; LitKind chooses the others. Count is one past the last slot,
// so test for it before indexing.
Kind Programs::KindOf(std::string_view shader) {
    if (shader == Shaders::Lit) return Kind::Lit;
    if (shader == Shaders::Unlit || shader == Shaders::UnlitTransparent) return Kind::Unlit;
    if (shader == Shaders::Water) return Kind::Water;
    if (shader == Shaders::FogPlane) return Kind::FogPlane;
    if (shader == Shaders::Text) return Kind::Text;
    if (shader == Shaders::Particle) return Kind::Particle;
    return Kind::Count;
}

}  // namespace engine::gl
