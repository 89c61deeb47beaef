#pragma once
// The OpenGL backend (3.3 core or ES 3.0, through libepoxy). Create it while a context is current,
// call Init, and destroy it before the context goes. Meshes upload on first use and again when
// their version changes (dynamic meshes reuse their buffers); render textures get their own
// framebuffers; a camera with depthTextureMode draws through an internal framebuffer so shaders
// can read a copy of the opaque depth.
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

namespace engine {

class GlBackend : public RenderBackend {
public:
    GlBackend();
    ~GlBackend() override;

    // Compiles the shaders; false (and logged) when the context cannot run them.
    bool Init();
    bool isGles() const;
    std::string name() const override;
    std::string versionString() const;

    void BeginFrame(int screenWidth, int screenHeight) override;
    void DrawCamera(const CameraFrame& frame) override;
    void PlanOverlay(const std::vector<ui::UIDrawList>& lists) override;
    void DrawOverlay(const std::vector<ui::UIDrawList>& lists) override;
    void EndFrame() override;
    bool ReadPixels(const RenderTexture* target, Image& out) override;
    int issuedDrawCalls() const override;
    bool UploadMesh(const std::shared_ptr<const Mesh>& mesh) override;
    bool HoldsMesh(const Mesh& mesh) const override;
    // Waits until the GPU has finished everything issued (timing; offscreen swaps need not wait).
    void Finish();

    // Since creation: vertex/index uploads, and GL errors seen.
    int meshUploads() const;
    int glErrors() const;
    int cachedMeshCount() const;
    // Depth buffers behind render textures (one per size in use).
    int renderTextureDepthCount() const;
    // The screen's 3D pass at this fraction of the screen's size (0.25 to 1), scaled up with one
    // linear blit; the UI stays at full resolution. Render textures keep their own size.
    void SetRenderScale(float scale);
    float renderScale() const;
    float sceneSpreadPixels() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
