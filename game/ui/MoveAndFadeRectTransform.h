#pragma once
// An animated block of a panel: slides between its authored (shown) anchored position and that
// position plus m_HideOffset (hidden), and fades its canvas group, if it has one.
#include <array>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/core/Action.h"

namespace engine::ui {
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

namespace Quillo {

class MoveAndFadeRectTransform : public engine::Component {
public:
    // Run when an animated fade ends.
    Action<> onTweenFinishAction;

    // Authored.
    engine::Ref<engine::ui::CanvasGroup> m_canvasGroup;  // optional
    engine::Ref<engine::ui::RectTransform> m_rectTfm;    // defaults to the one on this object
    glm::vec2 m_HideOffset{0.0f};                        // (0, 0): no move
    engine::Ease m_easeType = engine::Ease::OutQuad;
    float m_duration = 0.5f;

    void SetVisible(bool visible, bool instant);
    // Index 1 is the shown position, 0 the hidden one.
    void SetVisible(int posIndex, bool instant) { SetVisible(posIndex == 1, instant); }
    bool IsVisible() const { return m_isVisible; }
    bool UseMoveTween() const { return m_HideOffset != glm::vec2(0.0f); }
    bool UseFadeTween() const { return static_cast<bool>(m_canvasGroup); }

    void Awake() override;

private:
    engine::ui::RectTransform* Rect();
    void InitPoses();

    engine::Tween m_moveTween;
    engine::Tween m_fadeTween;
    std::array<glm::vec2, 2> m_posesArray{};  // [0] hidden, [1] shown
    bool m_posesReady = false;
    bool m_isVisible = true;
};

}  // namespace Quillo
