/*
 * Shows a count as world text and flashes gains and losses as a signed pop-up. The count also
 * drives the scale of the whole object, while the pop-up has its own tweens for position, scale
 * and alpha. Awake records the rest scale and rest position that later calls return to, so it has
 * to run before them.
 */
#include "game/player/CrowdCounter.h"

#include <string>

#include "engine/render/TextMesh.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameManager.h"

namespace Quillo {

void CrowdCounter::Awake() {
    defaultScale = transform()->localScale();
    if (m_popCounterText) m_defaultPopCounterPosition = m_popCounterText->transform()->localPosition();
    ResetPopCounter();
}

void CrowdCounter::OnEnable() {
    if (m_startInvisible) transform()->SetLocalScale(glm::vec3(0.0f));
}

void CrowdCounter::UpdateCounter(int value) {
    if (engine::TextMesh* text = m_counterText.get()) {
        // A punch cut off midway leaves the text at an odd scale, so the scale goes back to 1
        // before the next punch starts from it.
        m_countBounceTween.Pause();
        m_countBounceTween.Kill();
        text->transform()->SetLocalScale(glm::vec3(1.0f));
        m_countBounceTween = engine::Tweens::DOPunchScale(text->transform(), glm::vec3(0.15f), 0.3f, 10, 1.0f);
        text->text = std::to_string(value);
    }
    const GameManager* gm = GameManager::Instance();
    // Outside the run the number still changes, but the counter's visibility is left alone.
    if (!gm || gm->gameState() != GameManager::GameState::InGame) return;
    if (value <= 0) {
        Hide();
    } else {
        Show();
    }
}

void CrowdCounter::Hide() {
    m_scaleTween.Kill();
    m_scaleTween = engine::Tweens::DOScale(transform(), 0.0f, 0.3f);
}

void CrowdCounter::Show() {
    m_scaleTween.Kill();
    m_scaleTween = engine::Tweens::DOScale(transform(), defaultScale, 0.3f);
}

void CrowdCounter::Show(float delay) {
    m_scaleTween.Kill();
    m_scaleTween = engine::Tweens::DOScale(transform(), defaultScale, 0.3f).SetDelay(delay);
}

void CrowdCounter::UpdateCharacterGenerated(int count) {
    engine::TextMesh* pop = m_popCounterText.get();
    // A zero change returns before the kills below, so a pop-up already on screen plays on.
    if (count == 0 || !pop) return;
    const std::string text = count > 0 ? "+" + std::to_string(count) : std::to_string(count);
    m_popMove.Kill();
    m_popScale.Kill();
    m_popFade.Kill();
    ResetPopCounter();
    pop->text = text;
    engine::Transform* t = pop->transform();
    // The target is an absolute local position, not an offset from the rest position.
    m_popMove = engine::Tweens::DOLocalMove(t, glm::vec3(0.0f, m_YOffSet, 0.0f), 0.5f).SetEase(engine::Ease::OutQuad);
    m_popScale = engine::Tweens::DOScale(t, 1.0f, 0.5f);
    // Rise and growth end at 0.5 s, the fade runs from 2.0 to 2.5 s, so the text stands still for
    // 1.5 s.
    m_popFade = engine::Tweens::To([pop] { return pop->color.a; }, [pop](float a) { pop->color.a = a; }, 0.0f, 0.5f)
                    .SetDelay(2.0f)
                    .SetTarget(pop->gameObject())
                    .OnComplete([this] { ResetPopCounter(); });
}

void CrowdCounter::ResetPopCounter() {
    engine::TextMesh* pop = m_popCounterText.get();
    if (!pop) return;
    pop->transform()->SetLocalPosition(m_defaultPopCounterPosition);
    pop->transform()->SetLocalScale(glm::vec3(0.0f));
    pop->color.a = 1.0f;
}

}  // namespace Quillo
