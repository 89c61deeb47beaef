/*
 * Advances a progress bar by one step and saves the result. SetInstantInitValue has to run first:
 * it loads the saved progress, computes the target and draws the starting state. AnimateGauge then
 * starts UnlockGaugeRoutine, which moves the fill, glow and percentage side by side, stores the
 * new progress and raises onAnimationFinishAction. Progress is a fraction where 1 is full, and
 * m_fullWidth turns it into a width.
 */
#include "game/meta/ItemUnlockGauge.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameConfig.h"
#include "game/core/GameDatas.h"
#include "game/ui/UIParticleEffect.h"
#include "game/helpers/UITweens.h"

namespace Quillo {

// Up to seven significant digits without trailing zeros: 0.25 gives "25%" and 0.125 gives "12.5%".
std::string ItemUnlockGauge::PercentText(float progress) { return fmt::format("{:.7g}%", progress * 100.0f); }

std::string ItemUnlockGauge::RoundedPercentText(float progress) {
    // In the default rounding mode nearbyint sends halves to the even number, so 0.125 gives "12%"
    // and 0.375 gives "38%".
    return fmt::format("{:.0f}%", std::nearbyint(progress * 100.0f));
}

void ItemUnlockGauge::SetFill(float progress) {
    if (engine::ui::RectTransform* fill = m_gaugeRectTfm.get()) {
        fill->SetSizeDelta({progress * m_fullWidth, fill->sizeDelta().y});
    }
}

void ItemUnlockGauge::SetDecorations(bool completed) {
    for (auto& go : m_notCompleteGOArray) {
        if (go) go->SetActive(!completed);
    }
    for (auto& go : m_completedGOArray) {
        if (go) go->SetActive(completed);
    }
}

void ItemUnlockGauge::SetInstantInitValue(engine::ui::SpritePtr p_previewSprite) {
    if (m_perviewImg) m_perviewImg->SetSprite(std::move(p_previewSprite));
    if (engine::ui::Image* glow = m_innerGaugeRawImg.get()) {
        engine::Color c = glow->color();
        c.a = 0;
        glow->SetColor(c);
    }
    SetDecorations(false);
    const GameConfig* config = ApplicationManager::config();
    const GameDatas* datas = ApplicationManager::datas();
    const int levels = config ? config->progression.levelCountToUnlockBonus : 4;
    // A configured count below one would divide by zero; one level per round is the least.
    m_gaugeInc = 1.0f / static_cast<float>(levels > 0 ? levels : 1);
    m_currentProgression = datas ? datas->levelGiftProgression() : 0.0f;
    // With four levels per round the step is 0.25, so a saved 0.5 aims for 0.75. Nothing is saved
    // until the animation has run.
    m_targetProgression = m_currentProgression + m_gaugeInc;
    SetFill(m_currentProgression);
    if (m_completionPercentTxt) m_completionPercentTxt->SetText(PercentText(m_currentProgression));
}

void ItemUnlockGauge::AnimateGauge() {
    // A routine still running is stopped first, so two of them cannot both save progress and raise
    // the finish event.
    StopCoroutine(m_routine);
    m_routine = StartCoroutine(UnlockGaugeRoutine());
}

engine::Routine ItemUnlockGauge::UnlockGaugeRoutine() {
    engine::ui::Image* glow = m_innerGaugeRawImg.get();
    if (glow) m_glowTween = UI::UITweens::DOFade(glow, 1.0f, 0.2f);
    if (engine::ui::RectTransform* fill = m_gaugeRectTfm.get()) {
        m_fillTween = UI::UITweens::DOSizeDelta(fill, {m_targetProgression * m_fullWidth, fill->sizeDelta().y}, m_gaugeTimer);
    }
    engine::Ref<ItemUnlockGauge> self(this);
    m_valueTween = engine::Tweens::To([self] { return self ? self->m_currentProgression : 0.0f; },
                                      [self](float v) {
                                          if (!self) return;
                                          self->m_currentProgression = v;
                                          if (self->m_completionPercentTxt)
                                              self->m_completionPercentTxt->SetText(RoundedPercentText(v));
                                      },
                                      m_targetProgression, m_gaugeTimer)
                       .SetLink(this);
    co_await engine::WaitForSeconds(m_gaugeTimer);
    // The tween may not have delivered its final value when the wait ends, so the exact target is
    // set before the completion test.
    m_currentProgression = m_targetProgression;
    if (glow) m_glowTween = UI::UITweens::DOFade(glow, 0.0f, 0.5f);
    GameDatas* datas = ApplicationManager::datas();
    // A float sum of quarters lands on 1 exactly; thirds land a hair under, which still completes.
    if (m_currentProgression >= 1.0f - 1e-4f) {
        // Saved ahead of the celebration waits, so the new round is stored even if the routine is
        // stopped during them.
        if (datas) datas->SetLevelGiftProgression(0);
        co_await engine::WaitForSeconds(0.2f);
        SetDecorations(true);
        if (m_parentRectTfm) {
            m_punchTween.Kill();
            // A punch killed halfway leaves the scale off 1, and the next one would swing around
            // that wrong size.
            m_parentRectTfm->transform()->SetLocalScale(glm::vec3(1.0f));
            m_punchTween = engine::Tweens::DOPunchScale(m_parentRectTfm->transform(), glm::vec3(0.12f), 0.5f, 0, 0.3f);
        }
        if (m_completePS) {
            m_completePS->Stop(true);
            m_completePS->Play();
        }
        co_await engine::WaitForSeconds(1.0f);
        onAnimationFinishAction.Raise(true);
    } else {
        if (datas) datas->SetLevelGiftProgression(m_targetProgression);
        co_await engine::WaitForSeconds(0.5f);
        onAnimationFinishAction.Raise(false);
    }
}

}  // namespace Quillo
