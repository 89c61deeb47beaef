#include "engine/render/detail/GlResources.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include <glm/gtc/packing.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/ui/UITextureRegistry.h"

namespace engine::gl {

namespace {

// Attribute slots: 0 position, 1 normal, 2 uv, 3 colour, 4 uv2, 5 bone share. A mesh's buffer holds
// only the arrays it has; a slot it lacks reads the default set once in Init (normal up, uv 0,
// white, no hue shift, bone 0 at full share). Each array travels in the smallest form that keeps
// its values: colours within 0..1 as bytes, and for meshes that do not change every frame normals
// as 10-bit triples, uvs within 0..1 as 16-bit fractions, uv2 and bone shares as half floats where
// they survive the trip, and positions as 16-bit fractions of the mesh's box when that box is small
// enough for a step under a millimetre (the draw's model matrix maps them back). A static batch then
// takes 20 bytes a vertex instead of 36, and meshes under 65,536 vertices take 16-bit indices.
constexpr int kSlots = 6;

struct AttributeFormat {
    GLint size = 0;
    GLenum type = GL_FLOAT;
    GLboolean normalized = GL_FALSE;
    std::uint8_t bytes = 0;
};

constexpr AttributeFormat kFloat2{2, GL_FLOAT, GL_FALSE, 8};
constexpr AttributeFormat kFloat3{3, GL_FLOAT, GL_FALSE, 12};
constexpr AttributeFormat kFloat4{4, GL_FLOAT, GL_FALSE, 16};
constexpr AttributeFormat kUnorm16x3{3, GL_UNSIGNED_SHORT, GL_TRUE, 8};  // padded to keep 4-byte steps
constexpr AttributeFormat kSnorm10x3{4, GL_INT_2_10_10_10_REV, GL_TRUE, 4};
constexpr AttributeFormat kUnorm16x2{2, GL_UNSIGNED_SHORT, GL_TRUE, 4};
constexpr AttributeFormat kUnorm8x4{4, GL_UNSIGNED_BYTE, GL_TRUE, 4};
constexpr AttributeFormat kHalf2{2, GL_HALF_FLOAT, GL_FALSE, 4};

// Positions become 16-bit fractions of the box only while a step stays under a millimetre.
constexpr float kMaxQuantizedSpan = 65.0f;
// What a half float may lose of a uv2 or bone-share value (a hue turn, a saturation, a share).
constexpr float kHalfTolerance = 1e-3f;

struct VertexLayout {
    std::size_t stride = 0;
    std::array<int, kSlots> offset{-1, -1, -1, -1, -1, -1};  // -1: the slot reads its default
    std::array<AttributeFormat, kSlots> format{};
    glm::vec3 positionMin{0.0f}, positionSpan{1.0f};  // for quantized positions
    bool quantized = false;
};

template <class V>
bool AllWithin(const std::vector<V>& values, float lo, float hi) {
    return std::all_of(values.begin(), values.end(), [lo, hi](const V& v) {
        return glm::all(glm::greaterThanEqual(v, V(lo))) && glm::all(glm::lessThanEqual(v, V(hi)));
    });
}

bool SurvivesHalf(const std::vector<glm::vec2>& values) {
    return std::all_of(values.begin(), values.end(), [](const glm::vec2& v) {
        const glm::vec2 back = glm::unpackHalf2x16(glm::packHalf2x16(v));
        return glm::all(glm::lessThanEqual(glm::abs(back - v), glm::vec2(kHalfTolerance)));
    });
}

VertexLayout LayoutOf(const Mesh& m) {
    VertexLayout l;
    const auto add = [&l](int slot, const AttributeFormat& f) {
        const auto s = static_cast<std::size_t>(slot);
        l.offset[s] = static_cast<int>(l.stride);
        l.format[s] = f;
        l.stride += f.bytes;
    };
    // Dynamic meshes change every frame and keep plain floats (particles also carry corner data
    // in their normals); bones move positions before the model matrix could map them back.
    const bool compact = !m.dynamic;
    if (compact && m.boneShare.empty() && !m.vertices.empty()) {
        glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        bool finite = true;
        for (const glm::vec3& p : m.vertices) {
            finite = finite && glm::all(glm::lessThan(glm::abs(p), glm::vec3(std::numeric_limits<float>::max())));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        const glm::vec3 span = hi - lo;
        if (finite && glm::all(glm::lessThanEqual(span, glm::vec3(kMaxQuantizedSpan)))) {
            l.quantized = true;
            l.positionMin = lo;
            l.positionSpan = span;
        }
    }
    add(0, l.quantized ? kUnorm16x3 : kFloat3);
    if (!m.normals.empty()) add(1, compact && AllWithin(m.normals, -1.0f, 1.0f) ? kSnorm10x3 : kFloat3);
    if (!m.uv.empty()) add(2, compact && AllWithin(m.uv, 0.0f, 1.0f) ? kUnorm16x2 : kFloat2);
    if (!m.colors.empty()) add(3, AllWithin(m.colors, 0.0f, 1.0f) ? kUnorm8x4 : kFloat4);
    if (!m.uv2.empty()) add(4, compact && SurvivesHalf(m.uv2) ? kHalf2 : kFloat2);
    if (!m.boneShare.empty()) add(5, compact && SurvivesHalf(m.boneShare) ? kHalf2 : kFloat2);
    return l;
}

// Points the bound vertex array at the bound buffer in layout `l`.
void ApplyLayout(const VertexLayout& l) {
    for (GLuint slot = 0; slot < kSlots; ++slot) {
        const int offset = l.offset[slot];
        if (offset < 0) {
            glDisableVertexAttribArray(slot);
            continue;
        }
        glEnableVertexAttribArray(slot);
        const AttributeFormat& f = l.format[slot];
        glVertexAttribPointer(slot, f.size, f.type, f.normalized, static_cast<GLsizei>(l.stride),
                              reinterpret_cast<void*>(static_cast<std::size_t>(offset)));
    }
}

// Writes one value in format `f` at `out`.
void Put(std::uint8_t* out, const AttributeFormat& f, const glm::vec4& v) {
    if (f.type == GL_FLOAT) {
        std::memcpy(out, &v, f.bytes);
    } else if (f.type == GL_UNSIGNED_BYTE) {
        const glm::u8vec4 b(glm::round(v * 255.0f));
        std::memcpy(out, &b, sizeof b);
    } else if (f.type == GL_INT_2_10_10_10_REV) {
        const std::uint32_t p = glm::packSnorm3x10_1x2(glm::vec4(glm::vec3(v), 0.0f));
        std::memcpy(out, &p, sizeof p);
    } else if (f.type == GL_HALF_FLOAT) {
        const std::uint32_t p = glm::packHalf2x16(glm::vec2(v));
        std::memcpy(out, &p, sizeof p);
    } else {  // 16-bit fractions, two or three of them
        const std::uint32_t xy = glm::packUnorm2x16(glm::vec2(v));
        std::memcpy(out, &xy, sizeof xy);
        if (f.size == 3) {
            const std::uint32_t z = glm::packUnorm2x16(glm::vec2(v.z, 0.0f));
            std::memcpy(out + sizeof xy, &z, sizeof z);
        }
    }
}

// Writes the mesh's vertices in layout `l` straight into `out` (a mapped buffer). An array shorter
// than the vertex list gives its default to the rest.
void InterleaveInto(const Mesh& m, const VertexLayout& l, std::uint8_t* out) {
    const std::size_t n = m.vertices.size();
    // A flat axis (span 0) puts every vertex at its one value.
    const glm::vec3 toFraction = glm::vec3(1.0f) / glm::max(l.positionSpan, glm::vec3(1e-30f));
    const auto put = [&l](std::uint8_t* v, std::size_t slot, const glm::vec4& value) {
        if (l.offset[slot] >= 0) Put(v + l.offset[slot], l.format[slot], value);
    };
    const auto at = [](const auto& values, std::size_t i, const auto& def) { return i < values.size() ? values[i] : def; };
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t* v = out + i * l.stride;
        const glm::vec3 p = l.quantized ? (m.vertices[i] - l.positionMin) * toFraction : m.vertices[i];
        put(v, 0, glm::vec4(p, 0.0f));
        put(v, 1, glm::vec4(at(m.normals, i, glm::vec3(0, 1, 0)), 0.0f));
        put(v, 2, glm::vec4(at(m.uv, i, glm::vec2(0.0f)), 0.0f, 0.0f));
        put(v, 3, at(m.colors, i, glm::vec4(1.0f)));
        put(v, 4, glm::vec4(at(m.uv2, i, glm::vec2(0.0f)), 0.0f, 0.0f));
        put(v, 5, glm::vec4(at(m.boneShare, i, glm::vec2(0.0f, 1.0f)), 0.0f, 0.0f));
    }
}

// Fills the first `bytes` of the bound `target` buffer through `write`: mapped where the driver
// allows, else through one temporary copy.
template <class Write>
void WriteMapped(GLenum target, std::size_t bytes, const Write& write) {
    if (bytes == 0) return;
    if (void* mapped = glMapBufferRange(target, 0, static_cast<GLsizeiptr>(bytes), GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT)) {
        write(static_cast<std::uint8_t*>(mapped));
        glUnmapBuffer(target);
        return;
    }
    std::vector<std::uint8_t> copy(bytes);
    write(copy.data());
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), copy.data());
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

// The pixels of a UI texture, read back in the registry's layout (rows bottom first, one byte a
// pixel for coverage); empty if the driver cannot read it.
std::vector<std::uint8_t> ReadBack(GLuint texture, const ui::UITextureImage& img) {
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    std::vector<std::uint8_t> rgba;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        // RGBA bytes are the one form every GL and GL ES reads back; coverage keeps the red channel.
        rgba.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    if (img.format != ui::UITextureFormat::R8 || rgba.empty()) return rgba;
    std::vector<std::uint8_t> coverage(rgba.size() / 4);
    for (std::size_t i = 0; i < coverage.size(); ++i) coverage[i] = rgba[i * 4];
    return coverage;
}

}  // namespace

ResourceCache::~ResourceCache() {
    for (auto& [k, g] : m_meshes) Release(g);
    for (auto& [k, t] : m_uiTextures) {
        // The registry let go of these pixels when they came here: they go back before the texture does.
        const ui::UITextureImage* img = ui::UITextureRegistry::Find(k);
        if (img && !img->external && img->pixels.empty() && t.id && !ui::UITextureRegistry::RestorePixels(k, ReadBack(t.id, *img))) {
            // Said here, where it happens: the next renderer can only draw the image blank.
            Log::ErrorF("GlBackend - UI image [{}] could not be read back from the GPU; its pixels are lost", img->name);
        }
        glDeleteTextures(1, &t.id);
    }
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
    // Not proven here: a first depth blit costs the software rasteriser a shader compile, which
    // would land on the first frame; the scene pass checks its first copy instead.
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
    g.positionDecode = layout.quantized ? glm::scale(glm::translate(glm::mat4(1.0f), layout.positionMin), layout.positionSpan) : glm::mat4(1.0f);
    const bool shortIndices = mesh->vertices.size() <= 65536;
    g.indexType = shortIndices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    g.indexBytes = shortIndices ? sizeof(std::uint16_t) : sizeof(std::uint32_t);
    const std::size_t vb = mesh->vertices.size() * layout.stride, ib = indexCount * g.indexBytes;
    const GLenum usage = mesh->dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    if (!mesh->dynamic || vb > g.vboBytes || vb == 0) {
        // Dynamic buffers grow with headroom so a slowly growing mesh does not reallocate each frame.
        g.vboBytes = mesh->dynamic ? vb + vb / 2 : vb;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vboBytes), nullptr, usage);
    }
    // A mesh can gain or lose arrays between uploads: the layout is set again each time.
    ApplyLayout(layout);
    // Written in place: a large batch needs no second copy of itself on the way.
    WriteMapped(GL_ARRAY_BUFFER, vb, [&](std::uint8_t* out) { InterleaveInto(*mesh, layout, out); });
    if (!mesh->dynamic || ib > g.iboBytes || ib == 0) {
        g.iboBytes = mesh->dynamic ? ib + ib / 2 : ib;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.iboBytes), nullptr, usage);
    }
    WriteMapped(GL_ELEMENT_ARRAY_BUFFER, ib, [&](std::uint8_t* out) {
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            const auto& t = mesh->GetTriangles(s);
            std::uint8_t* at = out + g.subMeshes[static_cast<std::size_t>(s)].first * g.indexBytes;
            if (!shortIndices) {
                std::memcpy(at, t.data(), t.size() * sizeof(std::uint32_t));
                continue;
            }
            auto* shorts = reinterpret_cast<std::uint16_t*>(at);
            for (std::size_t i = 0; i < t.size(); ++i) shorts[i] = static_cast<std::uint16_t>(t[i]);
        }
    });
    return g;
}

bool ResourceCache::Holds(const Mesh& mesh) const {
    const auto it = m_meshes.find(&mesh);
    return it != m_meshes.end() && it->second.vao && it->second.version == mesh.version() && it->second.owner.lock().get() == &mesh;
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
    if (img->pixels.empty()) {
        // Another renderer still holds the only copy: said once, then drawn with what this one has.
        if (t.version != img->version) Log::ErrorF("GlBackend - UI image [{}] has no pixels to upload", img->name);
        t.version = img->version;
        return t.id ? t.id : m_white;
    }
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
    // The GPU copy is the one that is drawn: the CPU one goes until this cache does.
    ui::UITextureRegistry::ReleasePixels(id);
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
