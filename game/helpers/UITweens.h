#pragma once
// Tweens of UI values (anchored positions, canvas-group alpha, graphic colours), each linked to the
// component it moves so it dies with it. The transform shortcuts are in engine/tween/Tweens.h.
#include <glm/glm.hpp>

#include "engine/math/Mathf.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class CanvasGroup;
class Graphic;
class RectTransform;
}  // namespace engine::ui

namespace Quillo::UI::UITweens {

engine::Tween DOAnchorPos(engine::ui::RectTransform* rect, glm::vec2 to, float duration);
engine::Tween DOAnchorPosX(engine::ui::RectTransform* rect, float to, float duration);
engine::Tween DOAnchorPosY(engine::ui::RectTransform* rect, float to, float duration);
engine::Tween DOSizeDelta(engine::ui::RectTransform* rect, glm::vec2 to, float duration);
engine::Tween DOFade(engine::ui::CanvasGroup* group, float to, float duration);
engine::Tween DOColor(engine::ui::Graphic* graphic, const engine::Color& to, float duration);
// The graphic's colour alpha only.
engine::Tween DOFade(engine::ui::Graphic* graphic, float to, float duration);

}  // namespace Quillo::UI::UITweens
