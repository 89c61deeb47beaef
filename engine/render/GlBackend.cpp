#include "engine/render/GlBackend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/GlShaders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UITextureRegistry.h"

namespace engine {

namespace {

struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
    float uv2[2];
    float boneShare[2];
};
static_assert(sizeof(Vertex) == 64);
static_assert(sizeof(ui::UIVertex) == 32, "UI vertices are read as packed floats");

// The lit shader comes in variants: specular highlight and fever look only where a draw uses them.
enum class Kind { Lit, LitSpecular, LitFever, LitSpecularFever, Unlit, Water, FogPlane, Text, Particle, Sky, Overlay, OverlaySolid, Count };
constexpr int kLitSpecularBit = 1, kLitFeverBit = 2;

// Uniform slots every program may have; -1 where a program lacks one (GL ignores those).
struct Locations {
    GLint model = -1, viewProj = -1, normalMatrix = -1, fogColor = -1, fogParams = -1, cameraPos = -1;
    GLint lightDir = -1, lightColor = -1, ambient = -1;
    GLint color = -1, shadowColor = -1, specularColor = -1, feverColor = -1, fever = -1, hue = -1, saturation = -1;
    GLint mainTex = -1, mainTexST = -1;
    GLint mainColor = -1, depthColor = -1, objectDepthColor = -1, shoreDistance = -1, depthTexture = -1, hasDepth = -1;
    GLint nearFar = -1, ortho = -1;
    GLint cameraRight = -1, cameraUp = -1, softness = -1;
    GLint skyColor = -1, horizonColor = -1, groundColor = -1, offset = -1, tiling = -1, preOffset = -1, exponent = -1;
    GLint screenSize = -1, texture = -1, coverage = -1;
    GLint bones = -1, boneCount = -1;
};

struct Program {
    GLuint id = 0;
    bool built = false;  // compiled on first use: only the variants a game draws cost start-up time
    Locations loc;
    std::uint64_t cameraStamp = 0;  // the camera pass whose uniforms are loaded
};

struct GpuMesh {
    std::weak_ptr<const Mesh> owner;
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = ~0ull;
    std::size_t vboBytes = 0, iboBytes = 0;
    std::vector<std::pair<std::size_t, std::size_t>> subMeshes;  // first index, count
};

struct GpuTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
};

struct Target {
    std::weak_ptr<RenderTexture> owner;
    GLuint fbo = 0, color = 0, depth = 0;
    std::uint64_t version = 0;
    int width = 0, height = 0;
};

// An internal framebuffer: colour and depth renderbuffers, or a depth texture only.
struct Offscreen {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
};

GLuint Compile(GLenum type, const std::string& src) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("GlBackend - shader compile failed: ") + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Writes the mesh's vertices in the buffer layout straight into `out` (a mapped buffer).
void InterleaveInto(const Mesh& m, Vertex* out) {
    const std::size_t n = m.vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
        Vertex& v = out[i];
        const glm::vec3 p = m.vertices[i];
        const glm::vec3 nn = i < m.normals.size() ? m.normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 uv = i < m.uv.size() ? m.uv[i] : glm::vec2(0.0f);
        const glm::vec4 c = i < m.colors.size() ? m.colors[i] : glm::vec4(1.0f);
        const glm::vec2 uv2 = i < m.uv2.size() ? m.uv2[i] : glm::vec2(0.0f);
        const glm::vec2 bs = i < m.boneShare.size() ? m.boneShare[i] : glm::vec2(0.0f, 1.0f);
        std::memcpy(v.boneShare, &bs, sizeof v.boneShare);
        std::memcpy(v.position, &p, sizeof v.position);
        std::memcpy(v.normal, &nn, sizeof v.normal);
        std::memcpy(v.uv, &uv, sizeof v.uv);
        std::memcpy(v.color, &c, sizeof v.color);
        std::memcpy(v.uv2, &uv2, sizeof v.uv2);
    }
}

void DeleteOffscreen(Offscreen& o) {
    if (o.fbo) glDeleteFramebuffers(1, &o.fbo);
    if (o.color) glDeleteRenderbuffers(1, &o.color);
    o = Offscreen{};
}

}  // namespace

struct GlBackend::Impl {
    bool gles = false;
    bool ready = false;
    std::string version;
    std::array<Program, static_cast<int>(Kind::Count)> programs{};
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<std::uint32_t, GpuTexture> uiTextures;
    std::unordered_map<std::uint64_t, Target> targets;
    Offscreen scene;        // colour + depth renderbuffers: cameras that need a depth copy or draw scaled
    Offscreen depthCopy;    // fbo + depth texture (in `depth`)
    GLuint white = 0;
    GLuint emptyVao = 0;
    GLuint overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
    std::size_t overlayVboBytes = 0, overlayIboBytes = 0;
    int screenW = 1, screenH = 1;
    float renderScale = 1.0f;
    int draws = 0;
    int uploads = 0;
    int errors = 0;
    std::uint64_t cameraStamp = 0;

    // The frame being drawn.
    const CameraFrame* frame = nullptr;
    glm::mat4 viewProj{1.0f};
    bool depthAvailable = false;

    std::string Header() const {
        return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
                    : "#version 330 core\n";
    }

    bool Build(Kind k, const char* vs, const char* fs, const std::string& defines = "") {
        GLuint v = Compile(GL_VERTEX_SHADER, Header() + defines + vs);
        GLuint f = Compile(GL_FRAGMENT_SHADER, Header() + defines + fs);
        if (!v || !f) return false;
        GLuint p = glCreateProgram();
        glAttachShader(p, v);
        glAttachShader(p, f);
        glLinkProgram(p);
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048];
            glGetProgramInfoLog(p, sizeof log, nullptr, log);
            Log::Error(std::string("GlBackend - program link failed: ") + log);
            glDeleteProgram(p);
            return false;
        }
        Program& prog = programs[static_cast<int>(k)];
        prog.id = p;
        Locations& l = prog.loc;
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
        l.screenSize = u("u_ScreenSize");
        l.texture = u("u_Texture");
        l.coverage = u("u_Coverage");
        l.bones = u("u_Bones[0]");
        l.boneCount = u("u_BoneCount");
        glUseProgram(p);
        if (l.mainTex >= 0) glUniform1i(l.mainTex, 0);
        if (l.texture >= 0) glUniform1i(l.texture, 0);
        if (l.depthTexture >= 0) glUniform1i(l.depthTexture, 1);
        if (l.boneCount >= 0) glUniform1i(l.boneCount, 0);
        glUseProgram(0);
        return true;
    }

    // Compiles a program the first time it is drawn with; false (logged once) when it cannot.
    bool Ensure(Kind k) {
        Program& p = programs[static_cast<int>(k)];
        if (p.built) return p.id != 0;
        p.built = true;
        using namespace glsl;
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
            case Kind::OverlaySolid: return Build(k, OverlayVertex(), OverlayFragment(), "#define SOLID\n");
            case Kind::Count: break;
        }
        return false;
    }

    static Kind KindOf(std::string_view shader) {
        if (shader == Shaders::Lit) return Kind::Lit;
        if (shader == Shaders::Unlit || shader == Shaders::UnlitTransparent) return Kind::Unlit;
        if (shader == Shaders::Water) return Kind::Water;
        if (shader == Shaders::FogPlane) return Kind::FogPlane;
        if (shader == Shaders::Text) return Kind::Text;
        if (shader == Shaders::Particle) return Kind::Particle;
        return Kind::Count;
    }

    GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh) {
        GpuMesh& g = meshes[mesh.get()];
        // Same address, different mesh: the old one died and its memory was reused.
        if (g.vao && g.owner.lock() != mesh) {
            Release(g);
            g = GpuMesh{};
        }
        if (!g.vao) {
            g.owner = mesh;
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            const GLsizei stride = sizeof(Vertex);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
            glEnableVertexAttribArray(4);
            glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv2)));
            glEnableVertexAttribArray(5);
            glVertexAttribPointer(5, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, boneShare)));
        }
        if (g.version == mesh->version()) return g;
        g.version = mesh->version();
        ++uploads;
        std::size_t indexCount = 0;
        g.subMeshes.clear();
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            const std::size_t n = mesh->GetTriangles(s).size();
            g.subMeshes.emplace_back(indexCount, n);
            indexCount += n;
        }
        glBindVertexArray(g.vao);
        const std::size_t vb = mesh->vertices.size() * sizeof(Vertex), ib = indexCount * sizeof(std::uint32_t);
        const GLenum usage = mesh->dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        if (!mesh->dynamic || vb > g.vboBytes || vb == 0) {
            // Dynamic buffers grow with headroom so a slowly growing mesh does not reallocate each frame.
            g.vboBytes = mesh->dynamic ? vb + vb / 2 : vb;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vboBytes), nullptr, usage);
        }
        if (vb > 0) {
            // Written in place: a large batch needs no second copy of itself on the way.
            void* mapped = glMapBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
            if (mapped) {
                InterleaveInto(*mesh, static_cast<Vertex*>(mapped));
                glUnmapBuffer(GL_ARRAY_BUFFER);
            } else {
                std::vector<Vertex> verts(mesh->vertices.size());
                InterleaveInto(*mesh, verts.data());
                glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), verts.data());
            }
        }
        if (!mesh->dynamic || ib > g.iboBytes || ib == 0) {
            g.iboBytes = mesh->dynamic ? ib + ib / 2 : ib;
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.iboBytes), nullptr, usage);
        }
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            const auto& t = mesh->GetTriangles(s);
            if (t.empty()) continue;
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(g.subMeshes[static_cast<std::size_t>(s)].first * sizeof(std::uint32_t)),
                            static_cast<GLsizeiptr>(t.size() * sizeof(std::uint32_t)), t.data());
        }
        return g;
    }

    // Frees the buffers of meshes that died.
    void ReleaseDeadMeshes() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.owner.expired()) {
                Release(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    static void Release(GpuMesh& g) {
        if (g.vao) glDeleteVertexArrays(1, &g.vao);
        if (g.vbo) glDeleteBuffers(1, &g.vbo);
        if (g.ibo) glDeleteBuffers(1, &g.ibo);
    }

    Target* TargetFor(const RenderTexturePtr& rt) {
        Target& t = targets[rt->id()];
        if (t.fbo && t.version == rt->version()) return &t;
        if (t.fbo) {
            glDeleteFramebuffers(1, &t.fbo);
            glDeleteTextures(1, &t.color);
            glDeleteRenderbuffers(1, &t.depth);
        }
        t.owner = rt;
        t.version = rt->version();
        t.width = rt->width();
        t.height = rt->height();
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("GlBackend - render texture framebuffer is incomplete");
        }
        return &t;
    }

    void EnsureScene(int w, int h) {
        if (scene.fbo && scene.width == w && scene.height == h) return;
        if (scene.fbo) {
            glDeleteRenderbuffers(1, &scene.depth);
            DeleteOffscreen(scene);
        }
        scene.width = w;
        scene.height = h;
        glGenRenderbuffers(1, &scene.color);
        glBindRenderbuffer(GL_RENDERBUFFER, scene.color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glGenRenderbuffers(1, &scene.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, scene.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glGenFramebuffers(1, &scene.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scene.color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene.depth);

        if (depthCopy.fbo) {
            glDeleteTextures(1, &depthCopy.depth);
            DeleteOffscreen(depthCopy);
        }
        depthCopy.width = w;
        depthCopy.height = h;
        glGenTextures(1, &depthCopy.depth);
        glBindTexture(GL_TEXTURE_2D, depthCopy.depth);
        // Same format as the scene's depth: a depth blit needs matching formats.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &depthCopy.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, depthCopy.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthCopy.depth, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("GlBackend - depth copy framebuffer is incomplete");
        }
    }

    GLuint UiTexture(std::uint32_t id, bool& coverage) {
        coverage = false;
        const ui::UITextureImage* img = ui::UITextureRegistry::Find(id);
        if (!img) return white;
        if (img->external) {
            auto it = targets.find(img->externalHandle);
            return it != targets.end() && it->second.color ? it->second.color : white;
        }
        coverage = img->format == ui::UITextureFormat::R8;
        GpuTexture& t = uiTextures[id];
        if (t.id && t.version == img->version) return t.id;
        if (!t.id) glGenTextures(1, &t.id);
        t.version = img->version;
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (coverage) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, img->width, img->height, 0, GL_RED, GL_UNSIGNED_BYTE, img->pixels.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img->width, img->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img->pixels.data());
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // No mipmaps: UI images draw near their own size, where linear filtering is enough, and
        // building the chain cost a good part of start-up.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return t.id;
    }

    GLuint NamedTexture(const DrawCommand& c) {
        std::optional<std::string> name;
        if (c.block) name = c.block->FindTexture("_MainTex");
        if (!name) name = c.material->properties.FindTexture("_MainTex");
        if (!name) return white;
        auto rt = RenderTexture::Find(*name);
        if (!rt) return white;
        auto it = targets.find(rt->id());
        return it != targets.end() ? it->second.color : white;
    }

    static glm::vec4 Color(const DrawCommand& c, const char* n, const glm::vec4& def) {
        if (c.block) {
            if (auto v = c.block->FindColor(n)) return *v;
        }
        return c.material->properties.FindColor(n).value_or(def);
    }
    static float Float(const DrawCommand& c, const char* n, float def) {
        if (c.block) {
            if (auto v = c.block->FindFloat(n)) return *v;
        }
        return c.material->properties.FindFloat(n).value_or(def);
    }
    static void Set(GLint loc, const glm::vec4& v) {
        if (loc >= 0) glUniform4fv(loc, 1, glm::value_ptr(v));
    }
    static void Set(GLint loc, const glm::vec3& v) {
        if (loc >= 0) glUniform3fv(loc, 1, glm::value_ptr(v));
    }
    static void Set(GLint loc, float v) {
        if (loc >= 0) glUniform1f(loc, v);
    }

    Program& Use(Kind k) {
        Program& p = programs[static_cast<int>(k)];
        glUseProgram(p.id);
        if (p.cameraStamp == cameraStamp) return p;
        // Uniforms shared by the whole camera pass, loaded once per program and pass.
        p.cameraStamp = cameraStamp;
        const CameraFrame& f = *frame;
        const Locations& l = p.loc;
        if (l.viewProj >= 0) glUniformMatrix4fv(l.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        Set(l.cameraPos, f.position);
        Set(l.fogColor, f.fog.color);
        Set(l.fogParams, glm::vec3(f.fog.start, f.fog.end, f.fog.enabled ? 1.0f : 0.0f));
        const glm::vec3 toLight = f.light.present ? -glm::normalize(f.light.direction) : glm::normalize(glm::vec3(-0.3f, 0.8f, -0.5f));
        Set(l.lightDir, toLight);
        Set(l.lightColor, f.light.present ? f.light.color : glm::vec3(1.0f));
        Set(l.ambient, f.ambient);
        if (l.nearFar >= 0) glUniform2f(l.nearFar, f.nearPlane, f.farPlane);
        if (l.ortho >= 0) glUniform1i(l.ortho, f.orthographic ? 1 : 0);
        if (l.hasDepth >= 0) glUniform1i(l.hasDepth, depthAvailable ? 1 : 0);
        // Camera right and up in world space are the view matrix's first two rows.
        Set(l.cameraRight, glm::vec3(f.view[0][0], f.view[1][0], f.view[2][0]));
        Set(l.cameraUp, glm::vec3(f.view[0][1], f.view[1][1], f.view[2][1]));
        return p;
    }

    void Draw(const DrawCommand& c) {
        Kind k = KindOf(c.material->shader);
        if (k == Kind::Count) {
            static std::string warned;
            if (warned != c.material->shader) {
                warned = c.material->shader;
                Log::Warning("GlBackend - unknown shader '" + c.material->shader + "', drawing it lit");
            }
            k = Kind::Lit;
        }
        glm::vec4 specular(0.0f);
        float fever = 0.0f;
        if (k == Kind::Lit) {
            specular = Color(c, "_SpecularColor", glm::vec4(0.0f));
            fever = Float(c, "_Fever", 0.0f);
            // Flat details of a merged model keep their white highlight whatever the skin's.
            const bool shine = (specular.a > 0.0f && specular.r + specular.g + specular.b > 0.0f) || !c.mesh->boneShare.empty();
            k = static_cast<Kind>(static_cast<int>(Kind::Lit) + (shine ? kLitSpecularBit : 0) + (fever > 0.0f ? kLitFeverBit : 0));
        }
        if (!Ensure(k)) return;
        GpuMesh& g = Upload(c.mesh);
        if (static_cast<std::size_t>(c.subMesh) >= g.subMeshes.size()) return;
        const auto [first, count] = g.subMeshes[static_cast<std::size_t>(c.subMesh)];
        if (count == 0) return;
        Program& p = Use(k);
        const Locations& l = p.loc;
        if (l.model >= 0) glUniformMatrix4fv(l.model, 1, GL_FALSE, glm::value_ptr(c.model));
        if (l.normalMatrix >= 0) {
            const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(c.model)));
            glUniformMatrix3fv(l.normalMatrix, 1, GL_FALSE, glm::value_ptr(nm));
        }
        if (l.boneCount >= 0) {
            const int n = c.firstBone >= 0 ? std::min(c.boneCount, Renderer::kMaxBones) : 0;
            if (n > 0) glUniformMatrix4fv(l.bones, n, GL_FALSE, glm::value_ptr(frame->bones[static_cast<std::size_t>(c.firstBone)]));
            glUniform1i(l.boneCount, n);
        }
        switch (k) {
            case Kind::Lit:
            case Kind::LitSpecular:
            case Kind::LitFever:
            case Kind::LitSpecularFever: {
                const glm::vec4 col = Color(c, "_Color", glm::vec4(1.0f));
                Set(l.color, col);
                Set(l.shadowColor, Color(c, "_ShadowColor", glm::vec4(glm::vec3(col) * 0.6f, col.a)));
                Set(l.specularColor, specular);
                if (fever > 0.0f) {
                    Set(l.feverColor, Color(c, "_FeverColor", glm::vec4(1.0f, 0.93f, 0.5f, 1.0f)));
                    Set(l.fever, fever);
                }
                Set(l.hue, Float(c, "_PerRenderHueShift", 0.0f));
                Set(l.saturation, Float(c, "_PerRenderSaturation", 0.0f));
                break;
            }
            case Kind::Unlit:
                Set(l.color, Color(c, "_Color", glm::vec4(1.0f)));
                Set(l.mainTexST, Color(c, "_MainTex_ST", glm::vec4(1, 1, 0, 0)));
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, NamedTexture(c));
                break;
            case Kind::Water:
                Set(l.mainColor, Color(c, "_MainColor", glm::vec4(0.2f, 0.55f, 0.8f, 1.0f)));
                Set(l.depthColor, Color(c, "_DepthColor", glm::vec4(0.05f, 0.2f, 0.45f, 1.0f)));
                Set(l.objectDepthColor, Color(c, "_Object_Depth_Color", glm::vec4(1.0f)));
                Set(l.shoreDistance, Float(c, "_ShoreDistance", 1.0f));
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, depthAvailable ? depthCopy.depth : 0);
                glActiveTexture(GL_TEXTURE0);
                break;
            case Kind::FogPlane: Set(l.color, Color(c, "_Color", glm::vec4(1.0f))); break;
            case Kind::Text: {
                Set(l.color, Color(c, "_Color", glm::vec4(1.0f)));
                bool coverage = false;
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, UiTexture(c.uiTexture, coverage));
                break;
            }
            case Kind::Particle:
                Set(l.color, Color(c, "_Color", glm::vec4(1.0f)));
                Set(l.softness, Float(c, "_Softness", 1.0f));
                break;
            default: break;
        }
        if (c.doubleSided) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            // Front faces are clockwise in our left-handed world; a mirroring transform flips them.
            glFrontFace(c.flipWinding ? GL_CCW : GL_CW);
        }
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(first * sizeof(std::uint32_t)));
        ++draws;
    }

    void DrawSky(const Material& m) {
        if (!Ensure(Kind::Sky)) return;
        Program& p = Use(Kind::Sky);
        const Locations& l = p.loc;
        const PropertySet& props = m.properties;
        Set(l.skyColor, props.FindColor("_SkyColor").value_or(glm::vec4(0.33f, 0.6f, 0.95f, 1.0f)));
        Set(l.horizonColor, props.FindColor("_HorizonColor").value_or(glm::vec4(0.85f, 0.9f, 1.0f, 1.0f)));
        Set(l.groundColor, props.FindColor("_GroundColor").value_or(glm::vec4(0.45f, 0.5f, 0.55f, 1.0f)));
        Set(l.offset, props.FindVector("_Offset").value_or(glm::vec4(0.0f)));
        Set(l.tiling, props.FindVector("_Tiling").value_or(glm::vec4(1, 1, 0, 0)));
        Set(l.preOffset, props.FindVector("_PreOffset").value_or(glm::vec4(0.0f)));
        Set(l.exponent, props.FindFloat("_Exponent").value_or(0.7f));
        glDisable(GL_CULL_FACE);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        ++draws;
    }

    void CheckErrors(const char* where) {
        for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
            if (++errors <= 8) Log::ErrorF("GlBackend - GL error 0x{:x} in {}", static_cast<unsigned>(e), where);
        }
    }
};

GlBackend::GlBackend() : m_impl(std::make_unique<Impl>()) {}

GlBackend::~GlBackend() {
    Impl& d = *m_impl;
    if (!d.ready) return;
    for (auto& [k, g] : d.meshes) Impl::Release(g);
    for (auto& [k, t] : d.uiTextures) glDeleteTextures(1, &t.id);
    for (auto& [k, t] : d.targets) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    if (d.scene.fbo) {
        glDeleteRenderbuffers(1, &d.scene.depth);
        DeleteOffscreen(d.scene);
    }
    if (d.depthCopy.fbo) {
        glDeleteTextures(1, &d.depthCopy.depth);
        DeleteOffscreen(d.depthCopy);
    }
    for (auto& p : d.programs) {
        if (p.id) glDeleteProgram(p.id);
    }
    glDeleteTextures(1, &d.white);
    glDeleteVertexArrays(1, &d.emptyVao);
    glDeleteVertexArrays(1, &d.overlayVao);
    glDeleteBuffers(1, &d.overlayVbo);
    glDeleteBuffers(1, &d.overlayIbo);
}

bool GlBackend::Init() {
    Impl& d = *m_impl;
    d.gles = !epoxy_is_desktop_gl();
    const int ver = epoxy_gl_version();
    if ((d.gles && ver < 30) || (!d.gles && ver < 33)) {
        Log::ErrorF("GlBackend - needs OpenGL 3.3 or OpenGL ES 3.0, the context has {}.{}", ver / 10, ver % 10);
        return false;
    }
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    d.version = std::string(v ? v : "?") + " / " + (r ? r : "?");
    // The other programs compile when first drawn with; the UI's is needed on every frame, and
    // proves the context runs our shaders at all.
    if (!d.Ensure(Kind::Overlay)) return false;
    glGenTextures(1, &d.white);
    glBindTexture(GL_TEXTURE_2D, d.white);
    const std::uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenVertexArrays(1, &d.emptyVao);
    glGenVertexArrays(1, &d.overlayVao);
    glGenBuffers(1, &d.overlayVbo);
    glGenBuffers(1, &d.overlayIbo);
    glBindVertexArray(d.overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.overlayVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.overlayIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ui::UIVertex), reinterpret_cast<void*>(offsetof(ui::UIVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ui::UIVertex), reinterpret_cast<void*>(offsetof(ui::UIVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ui::UIVertex), reinterpret_cast<void*>(offsetof(ui::UIVertex, color)));
    glBindVertexArray(0);
    d.ready = true;
    d.CheckErrors("Init");
    Log::Info("GlBackend - " + d.version);
    return true;
}

bool GlBackend::isGles() const { return m_impl->gles; }
std::string GlBackend::name() const { return m_impl->gles ? "gles3" : "gl33"; }
std::string GlBackend::versionString() const { return m_impl->version; }
int GlBackend::issuedDrawCalls() const { return m_impl->draws; }

bool GlBackend::UploadMesh(const std::shared_ptr<const Mesh>& mesh) {
    if (!m_impl->ready || !mesh) return false;
    // The meshes this one replaces (a level's scenery before the next level's) go first.
    m_impl->ReleaseDeadMeshes();
    return m_impl->Upload(mesh).version == mesh->version();
}
void GlBackend::Finish() {
    if (m_impl->ready) glFinish();
}

int GlBackend::meshUploads() const { return m_impl->uploads; }
int GlBackend::meshesHeld() const { return static_cast<int>(m_impl->meshes.size()); }
int GlBackend::glErrors() const { return m_impl->errors; }
int GlBackend::cachedMeshCount() const { return static_cast<int>(m_impl->meshes.size()); }
void GlBackend::SetRenderScale(float scale) { m_impl->renderScale = std::clamp(std::isfinite(scale) ? scale : 1.0f, 0.25f, 1.0f); }
float GlBackend::renderScale() const { return m_impl->renderScale; }

void GlBackend::BeginFrame(int screenWidth, int screenHeight) {
    Impl& d = *m_impl;
    d.screenW = std::max(1, screenWidth);
    d.screenH = std::max(1, screenHeight);
    d.draws = 0;
}

void GlBackend::DrawCamera(const CameraFrame& f) {
    Impl& d = *m_impl;
    if (!d.ready) return;
    d.frame = &f;
    d.viewProj = f.projection * f.view;
    ++d.cameraStamp;
    GLuint finalFbo = 0;
    if (f.target) finalFbo = d.TargetFor(f.target)->fbo;
    GLuint passFbo = finalFbo;
    // The screen's cameras may draw the 3D pass smaller; one linear blit scales it up, and the UI
    // is drawn over it at full resolution.
    const bool scaled = !f.target && d.renderScale < 0.999f;
    const auto scale = [&](int v) { return scaled ? std::max(1, static_cast<int>(std::lround(static_cast<float>(v) * d.renderScale))) : v; };
    const int passW = scale(f.targetWidth), passH = scale(f.targetHeight);
    const glm::ivec4 vp = scaled ? glm::ivec4(static_cast<int>(std::lround(static_cast<float>(f.viewport.x) * d.renderScale)),
                                              static_cast<int>(std::lround(static_cast<float>(f.viewport.y) * d.renderScale)),
                                              scale(f.viewport.z), scale(f.viewport.w))
                                 : f.viewport;
    // The depth copy is for water; a frame that draws none skips it (and the pass's own buffer).
    const auto drawsWater = [](const std::vector<DrawCommand>& list) {
        return std::any_of(list.begin(), list.end(), [](const DrawCommand& c) { return c.material->shader == Shaders::Water; });
    };
    const bool depthCopy = f.depthTexture && (drawsWater(f.transparent) || drawsWater(f.opaque));
    if (depthCopy || scaled) {
        d.EnsureScene(passW, passH);
        passFbo = d.scene.fbo;
    }
    d.depthAvailable = false;

    glBindFramebuffer(GL_FRAMEBUFFER, passFbo);
    glViewport(vp.x, vp.y, vp.z, vp.w);
    glScissor(vp.x, vp.y, vp.z, vp.w);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GLbitfield clear = 0;
    if (f.clear == CameraClearFlags::Skybox || f.clear == CameraClearFlags::SolidColor) {
        // An image keeps the background's alpha, so what the camera left empty stays see-through
        // where the image is shown; the screen is always opaque.
        glClearColor(f.background.r, f.background.g, f.background.b, f.target ? f.background.a : 1.0f);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (f.clear != CameraClearFlags::Nothing) clear |= GL_DEPTH_BUFFER_BIT;
    if (clear) glClear(clear);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    for (const DrawCommand& c : f.opaque) d.Draw(c);
    // The sky goes after opaque geometry so it only shades pixels nothing covered.
    if (f.skybox) d.DrawSky(*f.skybox);

    if (depthCopy) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, d.scene.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.depthCopy.fbo);
        glBlitFramebuffer(0, 0, passW, passH, 0, 0, passW, passH, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, passFbo);
        d.depthAvailable = true;
        ++d.cameraStamp;  // programs reload u_HasDepth
    }

    if (!f.transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const DrawCommand& c : f.transparent) d.Draw(c);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    glDisable(GL_SCISSOR_TEST);
    if (passFbo != finalFbo) {
        const glm::ivec4 out = f.viewport;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, passFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, finalFbo);
        glBlitFramebuffer(vp.x, vp.y, vp.x + vp.z, vp.y + vp.w, out.x, out.y, out.x + out.z, out.y + out.w, GL_COLOR_BUFFER_BIT,
                          scaled ? GL_LINEAR : GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    d.frame = nullptr;
    d.CheckErrors("DrawCamera");
}

void GlBackend::DrawOverlay(const std::vector<ui::UIDrawList>& lists) {
    Impl& d = *m_impl;
    if (!d.ready || lists.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, d.screenW, d.screenH);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (!d.Ensure(Kind::Overlay)) return;
    glBindVertexArray(d.overlayVao);
    glActiveTexture(GL_TEXTURE0);
    const Program* bound = nullptr;
    glm::vec2 boundSize(-1.0f);
    for (const ui::UIDrawList& l : lists) {
        if (l.indices.empty() || l.vertices.empty()) continue;
        const glm::vec2 size = l.screenSize.x > 0 && l.screenSize.y > 0 ? l.screenSize : glm::vec2(d.screenW, d.screenH);
        const std::size_t vb = l.vertices.size() * sizeof(ui::UIVertex), ib = l.indices.size() * sizeof(std::uint32_t);
        glBindBuffer(GL_ARRAY_BUFFER, d.overlayVbo);
        if (vb > d.overlayVboBytes) {
            d.overlayVboBytes = vb + vb / 2;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.overlayVboBytes), nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), l.vertices.data());
        if (ib > d.overlayIboBytes) {
            d.overlayIboBytes = ib + ib / 2;
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.overlayIboBytes), nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), l.indices.data());
        for (const ui::UIDrawCommand& c : l.commands) {
            if (c.indexCount == 0) continue;
            const bool solid = c.texture == ui::kNoTexture && d.Ensure(Kind::OverlaySolid);
            const Program& p = d.programs[static_cast<int>(solid ? Kind::OverlaySolid : Kind::Overlay)];
            if (bound != &p || boundSize != size) {
                glUseProgram(p.id);
                glUniform2f(p.loc.screenSize, size.x, size.y);
                bound = &p;
                boundSize = size;
            }
            if (!solid) {
                bool coverage = false;
                glBindTexture(GL_TEXTURE_2D, c.texture == ui::kNoTexture ? d.white : d.UiTexture(c.texture, coverage));
                glUniform1i(p.loc.coverage, coverage ? 1 : 0);
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::size_t>(c.firstIndex) * sizeof(std::uint32_t)));
            ++d.draws;
        }
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    d.CheckErrors("DrawOverlay");
}

void GlBackend::EndFrame() {
    Impl& d = *m_impl;
    d.ReleaseDeadMeshes();
    for (auto it = d.targets.begin(); it != d.targets.end();) {
        if (it->second.owner.expired()) {
            glDeleteFramebuffers(1, &it->second.fbo);
            glDeleteTextures(1, &it->second.color);
            glDeleteRenderbuffers(1, &it->second.depth);
            it = d.targets.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = d.uiTextures.begin(); it != d.uiTextures.end();) {
        if (!ui::UITextureRegistry::Find(it->first)) {
            glDeleteTextures(1, &it->second.id);
            it = d.uiTextures.erase(it);
        } else {
            ++it;
        }
    }
}

bool GlBackend::ReadPixels(const RenderTexture* target, Image& out) {
    Impl& d = *m_impl;
    if (!d.ready) return false;
    int w = d.screenW, h = d.screenH;
    GLuint fbo = 0;
    if (target) {
        auto it = d.targets.find(target->id());
        if (it == d.targets.end()) return false;
        fbo = it->second.fbo;
        w = it->second.width;
        h = it->second.height;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    if (fbo == 0 && !d.gles) glReadBuffer(GL_BACK);
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    out.width = w;
    out.height = h;
    out.pixels.resize(raw.size());
    // GL rows start at the bottom; images start at the top.
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        std::memcpy(out.pixels.data() + static_cast<std::size_t>(y) * row,
                    raw.data() + static_cast<std::size_t>(h - 1 - y) * row, row);
    }
    d.CheckErrors("ReadPixels");
    return true;
}

}  // namespace engine
