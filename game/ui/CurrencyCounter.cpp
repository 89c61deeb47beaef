/*
 * Shows a currency amount in a set of labels and runs it from the amount on display to a new one.
 * UpdateDisplay clears what is running, then either writes the result at once or starts pulses and
 * a coroutine that writes an interpolated amount each frame. Pulse, burst and shake share
 * StopEffects, which kills their tweens and restores scale, color and horizontal position, so each
 * burst or shake starts from rest. Sliding and fading the whole counter use separate tweens that
 * StopEffects leaves alone.
 */
#include "game/ui/CurrencyCounter.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameConfig.h"
#include "game/helpers/MathHelper.h"
#include "game/helpers/UITweens.h"

namespace Quillo {

using engine::ui::Text;

void CurrencyCounter::Awake() { Init(); }

// May run before Awake, as several methods call it first. The flag makes the capture happen once;
// a second capture during an animation would record a moved position or a tinted color as the
// resting state.
void CurrencyCounter::Init() {
    if (m_initialized) return;
    m_initialized = true;
    if (Text* label = FirstLabel()) m_initColor = label->color();
    if (m_rectTransformParent) {
        m_shownPos = m_rectTransformParent->anchoredPosition();
        m_hiddenPos = m_shownPos + m_hiddenOffset;
    }
    if (m_shakeParent) m_shakeStartX = m_shakeParent->anchoredPosition().x;
}

// The first label supplies the text and resting color and takes the effects; the others only
// receive the same text.
Text* CurrencyCounter::FirstLabel() const {
    return m_counterTextArray.empty() ? nullptr : m_counterTextArray.front().get();
}

std::string CurrencyCounter::CounterText() const {
    const Text* label = FirstLabel();
    return label ? label->text() : std::string();
}

void CurrencyCounter::SetCounterText(std::string_view text) {
    for (auto& label : m_counterTextArray) {
        if (label) label->SetText(text);
    }
}

void CurrencyCounter::Write(std::string_view prefix, bool useEngineeringNotation, std::string_view stringFormat) {
    std::string text(prefix);
    if (useEngineeringNotation) {
        // The notation takes an unsigned integer, so fractions are dropped, negatives become 0 and
        // amounts too large for 64 bits saturate: 1234.7 gives 1234 and -5 gives 0. Casting an
        // out-of-range double would be undefined.
        const double whole = std::max(0.0, std::floor(m_currentCurrency));
        const auto amount = whole >= 1.8446744073709552e19 ? UINT64_MAX : static_cast<std::uint64_t>(whole);
        text += Helpers::MathHelper::ConvertToEngineeringNotation(amount, 3, 3);
    } else {
        text += Helpers::MathHelper::FormatNumber(m_currentCurrency, stringFormat);
    }
    SetCounterText(text);
}

void CurrencyCounter::SetCurrencyInstant(double currency, std::string_view prefix, bool useEngineeringNotation,
                                         std::string_view stringFormat) {
    // Also the amount from which the next UpdateDisplay starts counting.
    m_currentCurrency = currency;
    Write(prefix, useEngineeringNotation, stringFormat);
}

void CurrencyCounter::UpdateDisplay(std::uint64_t newCurrency, std::string_view prefix, float time,
                                    bool useEngineeringNotation, std::string_view stringFormat) {
    Init();
    // Stops a running count where it stands, so the new one continues from the number on screen. A
    // count from 100 to 200 interrupted at 150 and sent to 300 runs from 150 with an increment of
    // 150.
    ResetAll();
    m_currencyStart = m_currentCurrency;
    m_currencyFinal = static_cast<double>(newCurrency);
    m_currencyInc = m_currencyFinal - m_currencyStart;

    const GameConfig* config = ApplicationManager::config();
    const GameConfig::UISettings defaults;
    const GameConfig::UISettings& ui = config ? config->ui : defaults;
    // A time of -1 asks for the configured default. The gain default is taken here and replaced
    // further down when the amount falls; an explicit time serves both directions.
    m_timer = time == -1.0f ? ui.defaultCounterGainTimer : time;

    // Small changes skip the count. With a threshold of 5, a change of -3 is written at once and
    // bursts without particles, which are kept for gains.
    if (std::fabs(m_currencyInc) <= m_minCurrencyToInstantAndBurstUpdate) {
        m_currentCurrency = m_currencyFinal;
        Write(prefix, useEngineeringNotation, stringFormat);
        BurstFx(m_currencyInc > 0);
        return;
    }

    // The pulse: the label and the icon swell and shrink while the amount runs.
    auto pulse = [this](engine::Transform* t) {
        // Loops without end until StopEffects kills it.
        return engine::Tweens::DOScale(t, m_loopTweenScale, m_loopDuration).SetLoops(-1, engine::LoopType::Yoyo);
    };
    if (Text* label = FirstLabel()) m_labelPulse = pulse(label->transform());
    if (m_iconRect) m_iconPulse = pulse(m_iconRect->transform());
    if (m_currencyInc > 0) {
        if (m_loopParticleSystem) m_loopParticleSystem->Play();
    } else {
        m_timer = time == -1.0f ? ui.defaultCounterLooseTimer : time;
    }

    if (!gameObject()->activeInHierarchy()) {
        // Nothing counts on an inactive object: show the result.
        m_currentCurrency = m_currencyFinal;
        Write(prefix, useEngineeringNotation, stringFormat);
        // The pulses and loop particles have already been started above, so they must be ended
        // here.
        StopEffects();
        return;
    }
    // The strings are copied because the coroutine outlives this call, and the text behind the
    // views may not.
    m_countRoutine = StartCoroutine(CountRoutine(std::string(prefix), useEngineeringNotation, std::string(stringFormat)));
}

engine::Routine CurrencyCounter::CountRoutine(std::string prefix, bool useEngineeringNotation, std::string stringFormat) {
    m_t = 0;
    // A timer of 0 or less skips the loop, so the division never sees zero. Starting at 100 with
    // an increment of 50 and a timer of 2, the amount at 0.5 seconds is 112.5.
    while (m_t < m_timer) {
        m_currentCurrency = m_currencyStart + m_t / m_timer * m_currencyInc;
        Write(prefix, useEngineeringNotation, stringFormat);
        co_await engine::NextFrame();
        m_t += engine::Time::deltaTime();
    }
    m_t = 99;
    // The last step rarely lands on the timer exactly, so the final amount is set outright.
    m_currentCurrency = m_currencyFinal;
    Write(prefix, useEngineeringNotation, stringFormat);
    StopEffects();
    if (m_useEndLoopBurst) BurstFx(true);
}

// Restores by hand what the tweens changed. Color and x wait for Init, because before it there are
// no captured values to put back; y keeps its current value.
void CurrencyCounter::StopEffects() {
    if (m_loopParticleSystem) m_loopParticleSystem->Stop();
    for (engine::Tween* t : {&m_labelPulse, &m_iconPulse, &m_labelBurst, &m_iconBurst, &m_shakeMove, &m_shakeColor}) {
        t->Kill();
    }
    if (m_iconRect) m_iconRect->transform()->SetLocalScale(glm::vec3(1.0f));
    if (Text* label = FirstLabel()) {
        label->transform()->SetLocalScale(glm::vec3(1.0f));
        if (m_initialized) label->SetColor(m_initColor);
    }
    if (m_shakeParent && m_initialized) {
        m_shakeParent->SetAnchoredPosition({m_shakeStartX, m_shakeParent->anchoredPosition().y});
    }
}

void CurrencyCounter::ResetAll() {
    StopCoroutine(m_countRoutine);
    m_t = 99;
    StopEffects();
}

void CurrencyCounter::BurstFx(bool withPS) {
    Init();
    StopEffects();
    if (m_iconRect) {
        m_iconBurst = engine::Tweens::DOPunchScale(m_iconRect->transform(), m_burstPunchScale, m_burstDuration, 10, 1.0f);
    }
    if (Text* label = FirstLabel()) {
        m_labelBurst = engine::Tweens::DOPunchScale(label->transform(), m_burstPunchScale, m_burstDuration, 10, 1.0f);
    }
    if (withPS && m_burstParticleSystem) {
        // Stopped first so that a burst still playing starts over.
        m_burstParticleSystem->Stop(true, true);
        m_burstParticleSystem->Play();
    }
}

void CurrencyCounter::ShakeFx() {
    Init();
    StopEffects();
    if (m_shakeParent) {
        engine::AnimationCurve curve = m_shakeCurveX;
        m_shakeMove = UI::UITweens::DOAnchorPosX(m_shakeParent.get(), m_shakeForceX, m_shakeDuration);
        // The easing holds its own copy of the curve; an empty curve leaves the tween's default
        // easing.
        if (!curve.empty()) m_shakeMove.SetEase([curve](float t) { return curve.Evaluate(t); });
    }
    if (Text* label = FirstLabel()) {
        label->SetColor(m_shakeTextColor);
        m_shakeColor = UI::UITweens::DOColor(label, m_initColor, m_shakeDuration);
    }
}

// Slide and fade are independent: a zero offset disables the slide, and m_useFade governs the fade
// here.
void CurrencyCounter::SetVisible(bool visible, bool instant) {
    Init();
    if (m_hiddenOffset != glm::vec2(0.0f) && m_rectTransformParent) {
        glm::vec2 target = visible ? m_shownPos : m_hiddenPos;
        if (!visible && m_useDynamicWidthOffset) {
            // Read at each hide, so the distance follows the current width.
            const float width = m_rectTransformParent->rect().width;
            target = m_shownPos + glm::vec2(-engine::Mathf::Sign(m_hiddenOffset.x) * width, 0.0f);
        }
        // Killed for an instant change too; a slide still running would overwrite the position set
        // below.
        m_moveTween.Kill();
        if (instant) {
            m_rectTransformParent->SetAnchoredPosition(target);
        } else {
            m_moveTween = UI::UITweens::DOAnchorPos(m_rectTransformParent.get(), target, m_moveDuration);
        }
    }
    if (m_useFade && m_canvasGroup) {
        m_fadeTween.Kill();
        if (instant) {
            m_canvasGroup->SetAlpha(visible ? 1.0f : 0.0f);
        } else {
            m_fadeTween = UI::UITweens::DOFade(m_canvasGroup.get(), visible ? 1.0f : 0.0f, m_moveDuration);
        }
    }
}

// Ignores m_useFade but shares its tween with SetVisible, so the latest request replaces the
// earlier fade.
void CurrencyCounter::Fade(bool visible) {
    if (!m_canvasGroup) return;
    m_fadeTween.Kill();
    m_fadeTween = UI::UITweens::DOFade(m_canvasGroup.get(), visible ? 1.0f : 0.0f, m_moveDuration);
}

}  // namespace Quillo
