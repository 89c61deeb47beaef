#pragma once
// What the GL backend keeps on the GPU between frames: meshes (uploaded on first use and again
// when their version changes), UI textures, render-texture framebuffers and the internal scene
// and depth-copy framebuffers. Dead owners are collected at the end of each frame.
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/RenderTypes.h"

namespace engine::gl {

struct GpuMesh {
    std::weak_ptr<const Mesh> owner;
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = ~0ull;
    std::size_t vboBytes = 0, iboBytes = 0;
    // Quantized positions: the box they are fractions of (identity for plain floats). Draws put it
    // after the model matrix.
    glm::mat4 positionDecode{1.0f};
    GLenum indexType = GL_UNSIGNED_INT;
    std::size_t indexBytes = sizeof(std::uint32_t);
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

class ResourceCache {
public:
    ResourceCache() = default;
    ResourceCache(const ResourceCache&) = delete;
    ResourceCache& operator=(const ResourceCache&) = delete;
    // Frees everything; the context must still be current.
    ~ResourceCache();

    // Creates the shared small objects (a white texel, an empty vertex array) and looks at the
    // window's depth buffer.
    void Init(bool gles);

    GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh);
    // Whether the buffers hold this very mesh at its current version.
    bool Holds(const Mesh& mesh) const;
    Target* TargetFor(const RenderTexturePtr& rt);
    // The framebuffer of a render texture already drawn to, or null.
    const Target* FindTarget(std::uint64_t id) const;
    // The scene framebuffer at this size, its depth in kSceneDepthFormat; ReleaseScene frees it.
    static constexpr GLenum kSceneDepthFormat = GL_DEPTH_COMPONENT24;
    void EnsureScene(int w, int h);
    void ReleaseScene();
    const Offscreen& scene() const { return m_scene; }
    // The depth texture the water reads, at this size, in the format of the depth it copies.
    void EnsureDepthCopy(int w, int h, GLenum format);
    const Offscreen& depthCopy() const { return m_depthCopy; }
    // The depth format of the window's framebuffer when a depth texture can copy it as it is; 0 when not.
    GLenum windowDepthFormat() const { return m_windowDepthFormat; }
    void ForgetWindowDepth() { m_windowDepthFormat = 0; }
    // The texture of a registered UI image (a render texture's colour for external ones);
    // `coverage` tells a one-channel glyph atlas. White for unknown ids.
    GLuint UiTexture(std::uint32_t id, bool& coverage);
    // The render texture a draw names as its _MainTex, or white.
    GLuint NamedTexture(const DrawCommand& c);
    GLuint white() const { return m_white; }
    GLuint emptyVao() const { return m_emptyVao; }

    // Frees what belonged to meshes, render textures and UI images that are gone.
    void CollectDead();
    // The same for meshes alone.
    void CollectDeadMeshes();

    int uploads() const { return m_uploads; }
    int meshCount() const { return static_cast<int>(m_meshes.size()); }
    // Depth buffers behind the render textures: one per size, however many textures share it.
    int targetDepthCount() const { return static_cast<int>(m_targetDepths.size()); }

private:
    // Render textures of one size share one depth buffer: every camera that draws into one clears
    // its depth first, and nothing reads it afterwards (the item icons alone are 33 of them).
    struct SharedDepth {
        GLuint id = 0;
        int users = 0;
    };
    GLuint AcquireTargetDepth(int w, int h);
    void ReleaseTarget(const Target& t);
    std::map<std::pair<int, int>, SharedDepth> m_targetDepths;

    std::unordered_map<const Mesh*, GpuMesh> m_meshes;
    std::unordered_map<std::uint32_t, GpuTexture> m_uiTextures;
    std::unordered_map<std::uint64_t, Target> m_targets;
    Offscreen m_scene;      // colour + depth renderbuffers: cameras that need a depth copy or draw scaled
    Offscreen m_depthCopy;  // fbo + depth texture (in `depth`)
    GLenum m_depthCopyFormat = 0;
    GLenum m_windowDepthFormat = 0;
    GLuint m_white = 0;
    GLuint m_emptyVao = 0;
    int m_uploads = 0;
};

}  // namespace engine::gl
