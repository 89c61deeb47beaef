#pragma once
// Computes its canvas's scale factor from the screen size.
//   ScaleWithScreenSize (default): against a 1080 x 1920 portrait reference. MatchWidthOrHeight blends
//     the width and height ratios in log space by `matchWidthOrHeight` (0 = width, 1 = height,
//     default 0.5), so a 1920 x 1080 landscape screen keeps a factor of 1; Expand takes the smaller
//     ratio (the whole reference stays visible), Shrink the larger.
//   ConstantPixelSize: `scaleFactor` times the display scale (the platform's content scale).
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode() const { return m_mode; }
    glm::vec2 referenceResolution() const { return m_reference; }
    ScreenMatchMode screenMatchMode() const { return m_match; }
    float matchWidthOrHeight() const { return m_matchWidthOrHeight; }
    float scaleFactor() const { return m_scaleFactor; }

    void SetUiScaleMode(ScaleMode m);
    void SetReferenceResolution(glm::vec2 r);
    void SetScreenMatchMode(ScreenMatchMode m);
    void SetMatchWidthOrHeight(float v);
    void SetScaleFactor(float v);

    float ComputeScaleFactor(glm::vec2 screenPixels, float displayScale) const;

    void OnEnable() override { RefreshCanvas(); }
    void OnDisable() override { RefreshCanvas(); }

private:
    void RefreshCanvas();
    ScaleMode m_mode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 m_reference{1080.0f, 1920.0f};
    ScreenMatchMode m_match = ScreenMatchMode::MatchWidthOrHeight;
    float m_matchWidthOrHeight = 0.5f;
    float m_scaleFactor = 1.0f;
};

}  // namespace engine::ui
