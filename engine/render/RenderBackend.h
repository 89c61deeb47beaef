#pragma once
// A drawing API behind the render system: the null backend (headless, counts only) or OpenGL.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace engine {

namespace ui {
class UIDrawList;
}

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual std::string name() const = 0;
    // Screen size in pixels for this frame.
    virtual void BeginFrame(int /*screenWidth*/, int /*screenHeight*/) {}
    virtual void DrawCamera(const CameraFrame& frame) = 0;
    // The UI this frame will draw over the screen, given before its cameras: a backend may leave
    // out the 3D that the UI's opaque parts hide. The lists stay alive until DrawOverlay.
    virtual void PlanOverlay(const std::vector<ui::UIDrawList>& /*lists*/) {}
    // How far, in screen pixels, a camera's picture may reach past the pixels its triangles cover
    // (a 3D pass drawn smaller is filtered up to the screen): the margin kept around what the UI hides.
    virtual float sceneSpreadPixels() const { return 0.0f; }
    // UI canvases over everything, in the order given.
    virtual void DrawOverlay(const std::vector<ui::UIDrawList>& /*lists*/) {}
    virtual void EndFrame() {}
    // Reads back the screen (target null) or a render texture; false when the backend has no pixels.
    virtual bool ReadPixels(const RenderTexture* /*target*/, Image& /*out*/) { return false; }
    // Puts the mesh into the backend's own buffers now rather than at its first draw. True when they
    // hold it as it is (its version), so its CPU arrays are no longer needed for drawing it.
    virtual bool UploadMesh(const std::shared_ptr<const Mesh>& /*mesh*/) { return false; }
    // For a mesh that is only ever drawn: uploads it and, once the backend holds it, drops its CPU
    // arrays (bounds and counts stay), so it is held only once.
    void KeepOnGpuOnly(const std::shared_ptr<Mesh>& mesh) {
        if (mesh && !mesh->cpuDataReleased() && UploadMesh(mesh)) mesh->ReleaseCpuData();
    }
    // Whether the backend's buffers already hold the mesh as it is, without uploading anything.
    virtual bool HoldsMesh(const Mesh& /*mesh*/) const { return false; }
    // Draw calls the backend itself issued last frame (a check against the render system's count).
    virtual int issuedDrawCalls() const { return 0; }
};

}  // namespace engine
