#pragma once
// Draws the world once per frame (the Render phase): for every enabled camera, in order (cameras
// with a target texture first, then by depth), it gathers renderers, static batches, particles and
// 3D texts, culls them against the camera's frustum and layer mask, sorts them and hands the lists
// to the backend; then the UI canvases on top. The null backend is the default, so headless runs
// build the same lists and report the same counts.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/System.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/StaticBatcher.h"
#include "engine/ui/UITypes.h"

namespace engine {

class Camera;

class RenderSystem : public EngineSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    // The world's render system, added on first use.
    static RenderSystem& Get();

    int order() const override { return 1000; }
    void Render() override;
    void OnSceneUnload() override { m_batcher.Clear(); }

    // Null restores the null backend.
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() { return *m_backend; }

    // Counts of the last rendered frame.
    const RenderStats& stats() const { return m_stats; }
    StaticBatcher& staticBatcher() { return m_batcher; }
    bool staticBatching = true;
    bool frustumCulling = true;
    // Renderers and static batches whose box lies farther than this from the camera draw their
    // low-detail meshes where they have one (Renderer::lowDetailMesh); 0 keeps full detail.
    float lowDetailDistance = 40.0f;
    // Off: frames gather, sort and draw nothing, not even the UI (a headless run that shows
    // nothing need not pay for draw lists); the last stats stay zero.
    bool enabled = true;

    // The UI canvases to draw over the frame, in order; the UI system connects here:
    //   SetOverlaySource([] () -> const auto& { return World::Get().GetOrAddSystem<ui::UISystem>().BuildDrawLists(); });
    using OverlaySource = std::function<const std::vector<ui::UIDrawList>&()>;
    void SetOverlaySource(OverlaySource source) { m_overlaySource = std::move(source); }

    // The draw lists one camera would get this frame; adds its counts to `stats` when given. A
    // screen camera leaves out what lies wholly inside `hidden` (screen pixels, origin bottom-left):
    // the rectangles opaque UI will paint over.
    CameraFrame BuildFrame(Camera& camera, RenderStats* stats = nullptr, const std::vector<ui::Rect>& hidden = {});
    // Pixels of the last frame on the screen (target null) or in a render texture.
    bool ReadPixels(const RenderTexture* target, Image& out) { return m_backend->ReadPixels(target, out); }

private:
    std::unique_ptr<RenderBackend> m_backend;
    StaticBatcher m_batcher;
    RenderStats m_stats;
    OverlaySource m_overlaySource;
    std::vector<ui::Rect> m_hidden;  // this frame's opaque UI rectangles (kept for their capacity)
};

}  // namespace engine
