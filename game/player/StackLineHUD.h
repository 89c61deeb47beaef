#pragma once
// The HUD's tower line: a vertical bar that grows with the tower's weight (26 units per weight, up
// to 1300) and reads the weight in feet, so a wall's sign can be compared with what the runner carries.
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace Quillo {

class StackLineHUD : public engine::Component {
public:
    static constexpr float kHeightPerWeight = 13.0f * 2.0f;
    static constexpr float kMaxHeight = 1300.0f;

    // Authored.
    engine::Ref<engine::ui::RectTransform> m_lineRectTransform;
    engine::Ref<engine::ui::Text> m_heightText;
    float m_maxSizeInFeet = 50;  // informative: the line's cap is kMaxHeight

    float currentHeight() const { return m_currentHeight; }
    float currentHeightForText() const { return m_currentHeightForText; }
    bool resizing() const { return m_tween.IsActive(); }

    // A signed change of the tower's weight.
    void UpdateLineHeight(float _newScale);
    void ResetLine();

    void Awake() override;
    void OnEnable() override { ResetLine(); }

private:
    float m_currentHeight = 0;
    float m_currentHeightForText = 0;
    engine::Tween m_tween;
};

}  // namespace Quillo
