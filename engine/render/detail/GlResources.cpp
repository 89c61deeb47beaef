#include "engine/render/detail/GlResources.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/UITextureRegistry.h"

namespace engine::gl {

namespace {

// Attribute slots: 0 position, 1 normal, 2 uv, 3 colour, 4 uv2, 5 bone share. A mesh's buffer holds
// only the arrays it has; a slot it lacks reads the default set once in Init (normal up, uv 0,
// white, no hue shift, bone 0 at full share), so a plain coloured model takes 28 bytes a vertex
// instead of 64. Colours all within 0..1 travel as normalized bytes.
constexpr int kSlots = 6;

struct VertexLayout {
    std::size_t stride = 0;
    std::array<int, kSlots> offset{-1, -1, -1, -1, -1, -1};  // -1: the slot reads its default
    bool byteColor = false;
};

VertexLayout LayoutOf(const Mesh& m) {
    VertexLayout l;
    const auto add = [&l](int slot, std::size_t bytes) {
        l.offset[static_cast<std::size_t>(slot)] = static_cast<int>(l.stride);
        l.stride += bytes;
    };
    add(0, 3 * sizeof(float));
    if (!m.normals.empty()) add(1, 3 * sizeof(float));
    if (!m.uv.empty()) add(2, 2 * sizeof(float));
    if (!m.colors.empty()) {
        l.byteColor = std::all_of(m.colors.begin(), m.colors.end(), [](const glm::vec4& c) {
            return glm::all(glm::greaterThanEqual(c, glm::vec4(0.0f))) && glm::all(glm::lessThanEqual(c, glm::vec4(1.0f)));
        });
        add(3, l.byteColor ? 4 : 4 * sizeof(float));
    }
    if (!m.uv2.empty()) add(4, 2 * sizeof(float));
    if (!m.boneShare.empty()) add(5, 2 * sizeof(float));
    return l;
}

// Points the bound vertex array at the bound buffer in layout `l`.
void ApplyLayout(const VertexLayout& l) {
    static constexpr GLint kSizes[kSlots] = {3, 3, 2, 4, 2, 2};
    for (GLuint slot = 0; slot < kSlots; ++slot) {
        const int offset = l.offset[slot];
        if (offset < 0) {
            glDisableVertexAttribArray(slot);
            continue;
        }
        glEnableVertexAttribArray(slot);
        const bool bytes = slot == 3 && l.byteColor;
        glVertexAttribPointer(slot, kSizes[slot], bytes ? GL_UNSIGNED_BYTE : GL_FLOAT, bytes ? GL_TRUE : GL_FALSE,
                              static_cast<GLsizei>(l.stride), reinterpret_cast<void*>(static_cast<std::size_t>(offset)));
    }
}

// Writes the mesh's vertices in layout `l` straight into `out` (a mapped buffer). An array shorter
// than the vertex list gives its default to the rest.
void InterleaveInto(const Mesh& m, const VertexLayout& l, std::uint8_t* out) {
    const std::size_t n = m.vertices.size();
    const auto put = [&l](std::uint8_t* v, int slot, const void* data, std::size_t bytes) {
        std::memcpy(v + l.offset[static_cast<std::size_t>(slot)], data, bytes);
    };
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t* v = out + i * l.stride;
        put(v, 0, &m.vertices[i], sizeof(glm::vec3));
        if (l.offset[1] >= 0) {
            const glm::vec3 nn = i < m.normals.size() ? m.normals[i] : glm::vec3(0, 1, 0);
            put(v, 1, &nn, sizeof nn);
        }
        if (l.offset[2] >= 0) {
            const glm::vec2 uv = i < m.uv.size() ? m.uv[i] : glm::vec2(0.0f);
            put(v, 2, &uv, sizeof uv);
        }
        if (l.offset[3] >= 0) {
            const glm::vec4 c = i < m.colors.size() ? m.colors[i] : glm::vec4(1.0f);
            if (l.byteColor) {
                const glm::u8vec4 b(glm::round(c * 255.0f));
                put(v, 3, &b, sizeof b);
            } else {
                put(v, 3, &c, sizeof c);
            }
        }
        if (l.offset[4] >= 0) {
            const glm::vec2 uv2 = i < m.uv2.size() ? m.uv2[i] : glm::vec2(0.0f);
            put(v, 4, &uv2, sizeof uv2);
        }
        if (l.offset[5] >= 0) {
            const glm::vec2 bs = i < m.boneShare.size() ? m.boneShare[i] : glm::vec2(0.0f, 1.0f);
            put(v, 5, &bs, sizeof bs);
        }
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

// The depth buffer is shared: ResourceCache::ReleaseTarget lets go of it.
void ReleaseOwn(const Target& t) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
}

// The scene keeps its depth in a renderbuffer, the depth copy in a texture.
void ReleaseSceneBuffers(Offscreen& o) {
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
    for (auto& [k, t] : m_targets) ReleaseOwn(t);
    for (auto& [k, d] : m_targetDepths) glDeleteRenderbuffers(1, &d.id);
    ReleaseSceneBuffers(m_scene);
    ReleaseDepthCopy(m_depthCopy);
    if (m_white) glDeleteTextures(1, &m_white);
    if (m_emptyVao) glDeleteVertexArrays(1, &m_emptyVao);
}

void ResourceCache::Init(bool gles) {
    // The window's own depth buffer, if a depth texture can take it as it is: the water's depth
    // copy can then come straight from the screen.
    const auto query = [](GLenum attachment, GLenum what) {
        GLint kind = GL_NONE, v = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &kind);
        if (kind != GL_NONE) glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, what, &v);  // else it is an error
        return v;
    };
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const GLint depthBits = query(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE);
    const GLint stencilBits = query(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE);
    const GLint depthType = query(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE);
    m_windowDepthFormat = 0;
    if (depthBits == 24 && stencilBits == 8) m_windowDepthFormat = GL_DEPTH24_STENCIL8;
    if (depthBits == 24 && stencilBits == 0) m_windowDepthFormat = GL_DEPTH_COMPONENT24;
    if (depthBits == 32 && stencilBits == 0 && depthType == GL_FLOAT) m_windowDepthFormat = GL_DEPTH_COMPONENT32F;
    if (depthBits == 32 && stencilBits == 0 && depthType != GL_FLOAT && !gles) m_windowDepthFormat = GL_DEPTH_COMPONENT32;  // not in ES
    while (glGetError() != GL_NO_ERROR) {
        m_windowDepthFormat = 0;  // a context that cannot say keeps the offscreen way
    }
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D, m_white);
    const std::uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenVertexArrays(1, &m_emptyVao);
    // What a mesh without an array reads in its place (the generic values are the context's, not a
    // vertex array's, and nothing else sets them).
    glVertexAttrib3f(1, 0.0f, 1.0f, 0.0f);
    glVertexAttrib2f(2, 0.0f, 0.0f);
    glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
    glVertexAttrib2f(4, 0.0f, 0.0f);
    glVertexAttrib2f(5, 0.0f, 1.0f);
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
    const VertexLayout layout = LayoutOf(*mesh);
    const std::size_t vb = mesh->vertices.size() * layout.stride, ib = indexCount * sizeof(std::uint32_t);
    const GLenum usage = mesh->dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    if (!mesh->dynamic || vb > g.vboBytes || vb == 0) {
        // Dynamic buffers grow with headroom so a slowly growing mesh does not reallocate each frame.
        g.vboBytes = mesh->dynamic ? vb + vb / 2 : vb;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vboBytes), nullptr, usage);
    }
    // A mesh can gain or lose arrays between uploads: the layout is set again each time.
    ApplyLayout(layout);
    if (vb > 0) {
        // Written in place: a large batch needs no second copy of itself on the way.
        void* mapped = glMapBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
        if (mapped) {
            InterleaveInto(*mesh, layout, static_cast<std::uint8_t*>(mapped));
            glUnmapBuffer(GL_ARRAY_BUFFER);
        } else {
            std::vector<std::uint8_t> bytes(vb);
            InterleaveInto(*mesh, layout, bytes.data());
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), bytes.data());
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
    if (t.fbo) ReleaseTarget(t);
    t.owner = rt;
    t.version = rt->version();
    t.width = rt->width();
    t.height = rt->height();
    t.color = NewTexture(GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    t.depth = AcquireTargetDepth(t.width, t.height);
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
    ReleaseSceneBuffers(m_scene);
    m_scene.width = w;
    m_scene.height = h;
    m_scene.color = NewRenderbuffer(GL_RGBA8, w, h);
    m_scene.depth = NewRenderbuffer(kSceneDepthFormat, w, h);
    glGenFramebuffers(1, &m_scene.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_scene.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_scene.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_scene.depth);
}

void ResourceCache::ReleaseScene() { ReleaseSceneBuffers(m_scene); }

void ResourceCache::EnsureDepthCopy(int w, int h, GLenum format) {
    if (m_depthCopy.fbo && m_depthCopy.width == w && m_depthCopy.height == h && m_depthCopyFormat == format) return;
    ReleaseDepthCopy(m_depthCopy);
    m_depthCopy.width = w;
    m_depthCopy.height = h;
    m_depthCopyFormat = format;
    m_depthCopy.depth = NewTexture(GL_NEAREST);
    // A depth blit needs the source's format exactly.
    const bool stencil = format == GL_DEPTH24_STENCIL8;
    const GLenum type = stencil ? GL_UNSIGNED_INT_24_8 : format == GL_DEPTH_COMPONENT32F ? GL_FLOAT : GL_UNSIGNED_INT;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), w, h, 0, stencil ? GL_DEPTH_STENCIL : GL_DEPTH_COMPONENT, type, nullptr);
    glGenFramebuffers(1, &m_depthCopy.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_depthCopy.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_depthCopy.depth, 0);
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

GLuint ResourceCache::AcquireTargetDepth(int w, int h) {
    SharedDepth& d = m_targetDepths[{w, h}];
    if (!d.id) d.id = NewRenderbuffer(GL_DEPTH_COMPONENT24, w, h);
    ++d.users;
    return d.id;
}

void ResourceCache::ReleaseTarget(const Target& t) {
    ReleaseOwn(t);
    auto it = m_targetDepths.find({t.width, t.height});
    if (it == m_targetDepths.end() || it->second.id != t.depth || --it->second.users > 0) return;
    glDeleteRenderbuffers(1, &it->second.id);
    m_targetDepths.erase(it);
}

void ResourceCache::CollectDeadMeshes() {
    std::erase_if(m_meshes, [](auto& entry) {
        if (!entry.second.owner.expired()) return false;
        Release(entry.second);
        return true;
    });
}

void ResourceCache::CollectDead() {
    CollectDeadMeshes();
    std::erase_if(m_targets, [this](auto& entry) {
        if (!entry.second.owner.expired()) return false;
        ReleaseTarget(entry.second);
        return true;
    });
    std::erase_if(m_uiTextures, [](auto& entry) {
        if (ui::UITextureRegistry::Find(entry.first)) return false;
        glDeleteTextures(1, &entry.second.id);
        return true;
    });
}

}  // namespace engine::gl
