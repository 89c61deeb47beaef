#pragma once
// The item-unlock gauge on the win panel: every won level fills it by one step (1 / the levels
// needed) under the icon of a preview item; the step that reaches the top shows the completed
// state and starts the next round from 0. It tells who listens when its animation is over.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {
class Image;
class RawImage;
class RectTransform;
class Text;
}  // namespace engine::ui
namespace Quillo::UI {
class UIParticleEffect;
}

namespace Quillo {

class ItemUnlockGauge : public engine::Component {
public:
    // Raised when the fill animation is over; true when it completed the gauge.
    static inline engine::Event<bool> onAnimationFinishAction;

    // Authored.
    float m_gaugeTimer = 1;
    engine::Ref<engine::ui::RectTransform> m_parentRectTfm;
    engine::Ref<engine::ui::RectTransform> m_gaugeRectTfm;  // the fill: width = progress x m_fullWidth / 100
    engine::Ref<engine::ui::Image> m_innerGaugeRawImg;      // glow over the fill
    engine::Ref<engine::ui::Text> m_completionPercentTxt;
    engine::Ref<engine::ui::Image> m_perviewImg;
    std::vector<engine::Ref<engine::GameObject>> m_notCompleteGOArray;
    std::vector<engine::Ref<engine::GameObject>> m_completedGOArray;
    engine::Ref<UI::UIParticleEffect> m_completePS;
    // Width of the fill at 100 %; the layout's bar is wider than 100 canvas units.
    float m_fullWidth = 100;

    void SetInstantInitValue(engine::ui::SpritePtr p_previewSprite);
    void AnimateGauge();

    float currentProgression() const { return m_currentProgression; }
    float targetProgression() const { return m_targetProgression; }
    bool isAnimating() const { return m_routine.running(); }

    // The percentage texts: the set-up one unrounded, the animated one rounded (halves to even).
    static std::string PercentText(float progress);
    static std::string RoundedPercentText(float progress);

private:
    engine::Routine UnlockGaugeRoutine();
    void SetFill(float progress);
    void SetDecorations(bool completed);

    float m_currentProgression = 0;
    float m_targetProgression = 0;
    float m_gaugeInc = 0;
    engine::Tween m_glowTween, m_fillTween, m_valueTween, m_punchTween;
    engine::RoutineHandle m_routine;
};

}  // namespace Quillo
