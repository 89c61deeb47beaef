#include "engine/render/detail/GlResources.h"

#include <cstring>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/UITextureRegistry.h"

namespace engine::gl {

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

// A new texture, bound, clamped at its edges, with no mipmaps.
GLuint NewTexture(GLint filter) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

GLuint NewRenderbuffer(GLenum format, int w, int h) {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    glBindRenderbuffer(GL_RENDERBUFFER, id);
    glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    return id;
}

void Release(const GpuMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
}

void Release(const Target& t) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
}

// The scene keeps its depth in a renderbuffer, the depth copy in a texture.
void ReleaseScene(Offscreen& o) {
    if (!o.fbo) return;
    glDeleteRenderbuffers(1, &o.depth);
    glDeleteFramebuffers(1, &o.fbo);
    if (o.color) glDeleteRenderbuffers(1, &o.color);
    o = Offscreen{};
}

void ReleaseDepthCopy(Offscreen& o) {
    if (!o.fbo) return;
    glDeleteTextures(1, &o.depth);
    glDeleteFramebuffers(1, &o.fbo);
    o = Offscreen{};
}

}  // namespace

ResourceCache::~ResourceCache() {
    for (auto& [k, g] : m_meshes) Release(g);
    for (auto& [k, t] : m_uiTextures) glDeleteTextures(1, &t.id);
    for (auto& [k, t] : m_targets) Release(t);
    ReleaseScene(m_scene);
    ReleaseDepthCopy(m_depthCopy);
    if (m_white) glDeleteTextures(1, &m_white);
    if (m_emptyVao) glDeleteVertexArrays(1, &m_emptyVao);
}

void ResourceCache::Init() {
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D, m_white);
    const std::uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenVertexArrays(1, &m_emptyVao);
}

GpuMesh& ResourceCache::Upload(const std::shared_ptr<const Mesh>& mesh) {
    GpuMesh& g = m_meshes[mesh.get()];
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
        // Slots 0-5: position, normal, uv, colour, uv2, bone share.
        static constexpr std::pair<GLint, std::size_t> kAttributes[] = {
            {3, offsetof(Vertex, position)}, {3, offsetof(Vertex, normal)}, {2, offsetof(Vertex, uv)},
            {4, offsetof(Vertex, color)},    {2, offsetof(Vertex, uv2)},    {2, offsetof(Vertex, boneShare)}};
        for (GLuint slot = 0; const auto& [size, offset] : kAttributes) {
            glEnableVertexAttribArray(slot);
            glVertexAttribPointer(slot++, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offset));
        }
    }
    if (g.version == mesh->version()) return g;
    g.version = mesh->version();
    ++m_uploads;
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

Target* ResourceCache::TargetFor(const RenderTexturePtr& rt) {
    Target& t = m_targets[rt->id()];
    if (t.fbo && t.version == rt->version()) return &t;
    if (t.fbo) Release(t);
    t.owner = rt;
    t.version = rt->version();
    t.width = rt->width();
    t.height = rt->height();
    t.color = NewTexture(GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    t.depth = NewRenderbuffer(GL_DEPTH_COMPONENT24, t.width, t.height);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("GlBackend - render texture framebuffer is incomplete");
    }
    return &t;
}

const Target* ResourceCache::FindTarget(std::uint64_t id) const {
    auto it = m_targets.find(id);
    return it != m_targets.end() ? &it->second : nullptr;
}

void ResourceCache::EnsureScene(int w, int h) {
    if (m_scene.fbo && m_scene.width == w && m_scene.height == h) return;
    ReleaseScene(m_scene);
    m_scene.width = w;
    m_scene.height = h;
    m_scene.color = NewRenderbuffer(GL_RGBA8, w, h);
    m_scene.depth = NewRenderbuffer(GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &m_scene.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_scene.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_scene.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_scene.depth);

    ReleaseDepthCopy(m_depthCopy);
    m_depthCopy.width = w;
    m_depthCopy.height = h;
    m_depthCopy.depth = NewTexture(GL_NEAREST);
    // Same format as the scene's depth: a depth blit needs matching formats.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glGenFramebuffers(1, &m_depthCopy.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_depthCopy.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_depthCopy.depth, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("GlBackend - depth copy framebuffer is incomplete");
    }
}

GLuint ResourceCache::UiTexture(std::uint32_t id, bool& coverage) {
    coverage = false;
    const ui::UITextureImage* img = ui::UITextureRegistry::Find(id);
    if (!img) return m_white;
    if (img->external) {
        const Target* t = FindTarget(img->externalHandle);
        return t && t->color ? t->color : m_white;
    }
    coverage = img->format == ui::UITextureFormat::R8;
    GpuTexture& t = m_uiTextures[id];
    if (t.id && t.version == img->version) return t.id;
    // No mipmaps: UI images draw near their own size, where linear filtering is enough, and
    // building the chain cost a good part of start-up.
    if (t.id) {
        glBindTexture(GL_TEXTURE_2D, t.id);
    } else {
        t.id = NewTexture(GL_LINEAR);
    }
    t.version = img->version;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (coverage) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, img->width, img->height, 0, GL_RED, GL_UNSIGNED_BYTE, img->pixels.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img->width, img->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img->pixels.data());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return t.id;
}

GLuint ResourceCache::NamedTexture(const DrawCommand& c) {
    std::optional<std::string> name;
    if (c.block) name = c.block->FindTexture("_MainTex");
    if (!name) name = c.material->properties.FindTexture("_MainTex");
    if (!name) return m_white;
    auto rt = RenderTexture::Find(*name);
    if (!rt) return m_white;
    const Target* t = FindTarget(rt->id());
    return t ? t->color : m_white;
}

void ResourceCache::CollectDead() {
    const auto dead = [](auto& entry) {
        if (!entry.second.owner.expired()) return false;
        Release(entry.second);
        return true;
    };
    std::erase_if(m_meshes, dead);
    std::erase_if(m_targets, dead);
    std::erase_if(m_uiTextures, [](auto& entry) {
        if (ui::UITextureRegistry::Find(entry.first)) return false;
        glDeleteTextures(1, &entry.second.id);
        return true;
    });
}

}  // namespace engine::gl
