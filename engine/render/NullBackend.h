#pragma once
// The headless backend: draws nothing, counts what it was asked to draw.
#include "engine/render/RenderBackend.h"

namespace engine {

class NullBackend : public RenderBackend {
public:
    std::string name() const override { return "null"; }
    void BeginFrame(int screenWidth, int screenHeight) override;
    void DrawCamera(const CameraFrame& frame) override;
    void DrawOverlay(const std::vector<ui::UIDrawList>& lists) override;
    int issuedDrawCalls() const override { return m_draws; }
    int framesBegun() const { return m_frames; }

private:
    int m_draws = 0;
    int m_frames = 0;
};

}  // namespace engine
