#include "engine/render/GlBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/render/detail/GlOverlayPass.h"
#include "engine/render/detail/GlPrograms.h"
#include "engine/render/detail/GlResources.h"
#include "engine/render/detail/GlScenePass.h"

namespace engine {

// The backend is a facade: programs, the resource cache and the two passes live in detail/.
struct GlBackend::Impl {
    bool gles = false;
    bool ready = false;
    std::string version;
    gl::Programs programs;
    gl::ResourceCache cache;
    gl::ScenePass scenePass{programs, cache};
    gl::OverlayPass overlayPass{programs, cache};
    int screenW = 1, screenH = 1;
    float renderScale = 1.0f;
    int draws = 0;
    int errors = 0;
    const std::vector<ui::UIDrawList>* plannedOverlay = nullptr;  // this frame's UI, once known
    bool meshesCollected = false;  // this frame's first upload already freed the meshes that are gone

    void CheckErrors(const char* where) {
        for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
            if (++errors <= 8) Log::ErrorF("GlBackend - GL error 0x{:x} in {}", static_cast<unsigned>(e), where);
        }
    }
};

GlBackend::GlBackend() : m_impl(std::make_unique<Impl>()) {}

// Each part frees its own GL objects; the context must still be current.
GlBackend::~GlBackend() = default;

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
    d.programs.SetGles(d.gles);
    // The other programs compile when first drawn with; the UI's is needed on every frame, and
    // proves the context runs our shaders at all.
    if (!d.programs.Ensure(gl::Kind::Overlay)) return false;
    d.cache.Init(d.gles);
    d.overlayPass.Init();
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
    // What this mesh replaces (a level's scenery before the next level's) goes first, not at the
    // end of the frame, so the two are never held together. Nothing dies between the uploads of
    // one frame, so once a frame is enough.
    if (!m_impl->meshesCollected) {
        m_impl->cache.CollectDeadMeshes();
        m_impl->meshesCollected = true;
    }
    return m_impl->cache.Upload(mesh).version == mesh->version();
}

bool GlBackend::HoldsMesh(const Mesh& mesh) const { return m_impl->ready && m_impl->cache.Holds(mesh); }

void GlBackend::Finish() {
    if (m_impl->ready) glFinish();
}

int GlBackend::meshUploads() const { return m_impl->cache.uploads(); }
int GlBackend::glErrors() const { return m_impl->errors; }
int GlBackend::cachedMeshCount() const { return m_impl->cache.meshCount(); }
int GlBackend::renderTextureDepthCount() const { return m_impl->cache.targetDepthCount(); }
void GlBackend::SetRenderScale(float scale) { m_impl->renderScale = std::clamp(std::isfinite(scale) ? scale : 1.0f, 0.25f, 1.0f); }
float GlBackend::renderScale() const { return m_impl->renderScale; }
// A smaller pass is stretched by 1/scale and filtered over one more of its pixels on each side
// (viewport rounding included).
float GlBackend::sceneSpreadPixels() const { return m_impl->renderScale < 0.999f ? 2.0f / m_impl->renderScale + 1.0f : 0.0f; }

void GlBackend::BeginFrame(int screenWidth, int screenHeight) {
    Impl& d = *m_impl;
    d.screenW = std::max(1, screenWidth);
    d.screenH = std::max(1, screenHeight);
    d.draws = 0;
    d.meshesCollected = false;
    d.plannedOverlay = nullptr;
}

void GlBackend::PlanOverlay(const std::vector<ui::UIDrawList>& lists) { m_impl->plannedOverlay = &lists; }

void GlBackend::DrawCamera(const CameraFrame& f) {
    Impl& d = *m_impl;
    if (!d.ready) return;
    if (d.plannedOverlay) {
        d.draws += d.scenePass.Draw(f, d.renderScale, [&d] { d.overlayPass.CoverDepth(*d.plannedOverlay, d.screenW, d.screenH); });
    } else {
        d.draws += d.scenePass.Draw(f, d.renderScale);
    }
    d.CheckErrors("DrawCamera");
}

void GlBackend::DrawOverlay(const std::vector<ui::UIDrawList>& lists) {
    Impl& d = *m_impl;
    if (!d.ready || lists.empty()) return;
    d.draws += d.overlayPass.Draw(lists, d.screenW, d.screenH);
    d.plannedOverlay = nullptr;
    d.CheckErrors("DrawOverlay");
}

// Frees the GPU side of meshes, render textures and UI images that died.
void GlBackend::EndFrame() { m_impl->cache.CollectDead(); }

bool GlBackend::ReadPixels(const RenderTexture* target, Image& out) {
    Impl& d = *m_impl;
    if (!d.ready) return false;
    int w = d.screenW, h = d.screenH;
    GLuint fbo = 0;
    if (target) {
        const gl::Target* t = d.cache.FindTarget(target->id());
        if (!t) return false;
        fbo = t->fbo;
        w = t->width;
        h = t->height;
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
