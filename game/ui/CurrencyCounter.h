#pragma once
// A currency label that counts from the amount it shows to a new one, with a pulse while counting,
// a burst for small changes, a shake for refusals, and a slide or fade in and out.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class ParticleSystem;
}
namespace engine::ui {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace Quillo {

class CurrencyCounter : public engine::Component {
public:
    // Authored. Missing icon, particles or shake target skip those effects.
    float m_minCurrencyToInstantAndBurstUpdate = 3;
    engine::Ref<engine::ui::RectTransform> m_iconRect;
    std::vector<engine::Ref<engine::ui::Text>> m_counterTextArray;  // all written; the first animated
    engine::Ref<engine::ui::CanvasGroup> m_canvasGroup;
    engine::Ref<engine::ui::RectTransform> m_rectTransformParent;  // the block that slides
    glm::vec2 m_hiddenOffset{0.0f};                               // (0, 0): no slide
    float m_moveDuration = 0.5f;
    bool m_useFade = false;
    bool m_useEndLoopBurst = false;
    bool m_useDynamicWidthOffset = false;
    engine::Ref<engine::ParticleSystem> m_burstParticleSystem;
    glm::vec3 m_burstPunchScale{0.2f};
    float m_burstDuration = 0.4f;
    engine::Ref<engine::ParticleSystem> m_loopParticleSystem;
    glm::vec3 m_loopTweenScale{1.0f, 1.2f, 1.0f};
    float m_loopDuration = 0.1f;
    engine::Ref<engine::ui::RectTransform> m_shakeParent;
    float m_shakeForceX = 20;
    engine::AnimationCurve m_shakeCurveX;
    float m_shakeDuration = 1;
    engine::Color m_shakeTextColor{1.0f, 0.0f, 0.0f, 1.0f};

    std::string CounterText() const;
    void SetCounterText(std::string_view text);

    // Remembers the authored positions and colour; runs once, on creation or first use.
    void Init();
    void SetCurrencyInstant(double currency, std::string_view prefix, bool useEngineeringNotation,
                            std::string_view stringFormat);
    // `time` -1 takes the configured gain (or loss) duration.
    void UpdateDisplay(std::uint64_t newCurrency, std::string_view prefix, float time, bool useEngineeringNotation,
                       std::string_view stringFormat);
    void SetVisible(bool visible, bool instant);
    void Fade(bool visible);
    void BurstFx(bool withPS);
    void ShakeFx();
    void ResetAll();
    void ResetToHiddenPos() { SetVisible(false, true); }

    double currentCurrency() const { return m_currentCurrency; }
    bool isCounting() const { return m_countRoutine.running(); }

    void Awake() override;
    void OnDisable() override { ResetAll(); }

private:
    engine::Routine CountRoutine(std::string prefix, bool useEngineeringNotation, std::string stringFormat);
    void Write(std::string_view prefix, bool useEngineeringNotation, std::string_view stringFormat);
    // Ends the pulse, burst and shake and puts what they moved back; a running count goes on.
    void StopEffects();
    engine::ui::Text* FirstLabel() const;

    glm::vec2 m_shownPos{0.0f};
    glm::vec2 m_hiddenPos{0.0f};
    float m_shakeStartX = 0;
    bool m_initialized = false;
    engine::Color m_initColor{1.0f};

    engine::Tween m_moveTween, m_fadeTween;
    engine::Tween m_labelPulse, m_iconPulse, m_labelBurst, m_iconBurst, m_shakeMove, m_shakeColor;
    engine::RoutineHandle m_countRoutine;

    double m_currencyStart = 0;
    double m_currencyInc = 0;
    double m_currencyFinal = 0;
    double m_currentCurrency = 0;
    float m_t = 99;
    float m_timer = 0;
};

}  // namespace Quillo
