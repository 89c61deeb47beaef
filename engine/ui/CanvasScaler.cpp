/*
 * Derives a canvas's scale factor from the screen size, and has each setter refresh the canvas on
 * the same object so that a change shows at once.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

float CanvasScaler::ComputeScaleFactor(glm::vec2 screen, float displayScale) const {
    if (m_mode == ScaleMode::ConstantPixelSize) return m_scaleFactor * displayScale;
    // Keeps both sides of the reference at 1 or more, so the ratios never divide by zero.
    const glm::vec2 ref = glm::max(m_reference, glm::vec2(1.0f));
    const float rw = screen.x / ref.x, rh = screen.y / ref.y;
    switch (m_match) {
        // A 2160 x 1920 screen on a 1080 x 1920 reference has ratios 2 and 1: Expand gives 1,
        // Shrink gives 2, and an even blend about 1.41.
        case ScreenMatchMode::Expand: return std::min(rw, rh);
        case ScreenMatchMode::Shrink: return std::max(rw, rh);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // Blending in log space keeps a screen twice as wide and half as high at factor 1.
            const float t = Mathf::Clamp01(m_matchWidthOrHeight);
            return std::exp2(Mathf::LerpUnclamped(std::log2(rw), std::log2(rh), t));
        }
    }
}

void CanvasScaler::RefreshCanvas() {
    if (auto* c = GetComponent<Canvas>()) c->Refresh();
}

void CanvasScaler::SetUiScaleMode(ScaleMode m) {
    m_mode = m;
    RefreshCanvas();
}
void CanvasScaler::SetReferenceResolution(glm::vec2 r) {
    m_reference = r;
    RefreshCanvas();
}
void CanvasScaler::SetScreenMatchMode(ScreenMatchMode m) {
    m_match = m;
    RefreshCanvas();
}
void CanvasScaler::SetMatchWidthOrHeight(float v) {
    m_matchWidthOrHeight = Mathf::Clamp01(v);
    RefreshCanvas();
}
void CanvasScaler::SetScaleFactor(float v) {
    // Zero, negative values and NaN leave the old factor in place.
    m_scaleFactor = v > 0 ? v : m_scaleFactor;
    RefreshCanvas();
}

}  // namespace engine::ui
