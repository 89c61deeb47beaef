/*
 * Counts draws without issuing them: BeginFrame resets the tally, then each camera adds its opaque
 * and transparent items plus one for a skybox, and the overlay its non-empty commands.
 */
#include "engine/render/NullBackend.h"

#include "engine/ui/UIDrawList.h"

namespace engine {

void NullBackend::BeginFrame(int, int) {
    m_draws = 0;
    ++m_frames;
}

void NullBackend::DrawCamera(const CameraFrame& frame) {
    m_draws += static_cast<int>(frame.opaque.size() + frame.transparent.size());
    if (frame.clear == CameraClearFlags::Skybox && frame.skybox) ++m_draws;
}

void NullBackend::DrawOverlay(const std::vector<ui::UIDrawList>& lists) {
    for (const auto& l : lists) {
        for (const auto& c : l.commands) m_draws += c.indexCount > 0 ? 1 : 0;
    }
}

}  // namespace engine
