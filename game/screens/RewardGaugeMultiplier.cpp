/*
 * Sweeps a cursor over the multiplier zones with three endless tweens and turns its position into
 * the current multiplier. StartCursorLoop runs a coroutine that waits for a usable button, resets
 * the cursor, starts the tweens and then samples the position once a frame. A change of zone
 * updates currentMultiplier, bounces the label and notifies the listeners. PauseLoop and
 * StopLoopOnClick end the sampling, so the last zone's multiplier stays in place for the payout.
 */
#include "game/screens/RewardGaugeMultiplier.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameConfig.h"
#include "game/core/GameDatas.h"
#include "game/ui/PushButton.h"
#include "game/helpers/UITweens.h"

using engine::ui::RectTransform;

void RewardGaugeMultiplier::Awake() {
    // The sweep ends at the mirrored tilt: a start z of 30 ends at -30.
    m_endRot = {0.0f, 0.0f, -m_startRot.z};
    // This is the divisor of the position ratio, taken from the start x alone, so the ratio
    // assumes a sweep that is symmetric about x = 0.
    m_totalXOffset = 2.0f * m_xLocalPoses.x;
    m_txtBounceTweenArray.resize(m_multiplierTextRectArray.size());
}

void RewardGaugeMultiplier::OnDisable() {
    m_isLooping = false;
    StopCoroutine(m_loopRoutine);
}

float RewardGaugeMultiplier::m_animationDuration() const {
    // Without a config the sweep falls back to 0.9 seconds per pass.
    const Quillo::GameConfig* c = Quillo::ApplicationManager::config();
    return c ? c->ui.gaugeMultiplierRVLoopDuration : 0.9f;
}

bool RewardGaugeMultiplier::RewardPushBtnActiveisInteractable() const {
    const Quillo::GameConfig* c = Quillo::ApplicationManager::config();
    const Quillo::GameDatas* d = Quillo::ApplicationManager::datas();
    // The free claim sweeps whether or not a video could be watched.
    if (c && d && !d->fakeRVclaimMultiplierUsed() && c->application.enableFakeRV) return true;
    for (const auto& btn : m_rewardPushBtnArray) {
        // The first active button in the array decides; later ones are not asked.
        if (btn && btn->gameObject()->activeInHierarchy()) return btn->isInteractable();
    }
    return false;
}

int RewardGaugeMultiplier::ZoneIndexOf(float ratio) const {
    // With thresholds 0.25, 0.5 and 0.75, a ratio of 0.5 gives zone 1, because a threshold equal
    // to the ratio is not counted.
    return static_cast<int>(std::count_if(m_ratioStepValuesArray.begin(), m_ratioStepValuesArray.end(),
                                          [ratio](float step) { return step < ratio; }));
}

void RewardGaugeMultiplier::StartCursorLoop() {
    // The old routine goes first, otherwise two loops would sample and reset the same cursor.
    StopCoroutine(m_loopRoutine);
    if (!gameObject()->activeInHierarchy()) return;
    m_loopRoutine = StartCoroutine(LoopCR());
}

void RewardGaugeMultiplier::KillLabelPunches() {
    for (std::size_t i = 0; i < m_multiplierTextRectArray.size(); ++i) {
        if (i < m_txtBounceTweenArray.size()) m_txtBounceTweenArray[i].Kill();
        // A punch killed halfway leaves the label at an odd size, so its scale is put back to 1.
        if (RectTransform* label = m_multiplierTextRectArray[i].get()) label->transform()->SetLocalScale(glm::vec3(1.0f));
    }
}

void RewardGaugeMultiplier::ResetCursor() {
    for (engine::Tween* t : {&m_xTween, &m_yTween, &m_rotTween}) {
        t->Pause();
        t->Kill();
    }
    m_cursorScaleTween.Kill();
    if (RectTransform* cursor = m_cursorRectTfm.get()) {
        cursor->SetAnchoredPosition({m_xLocalPoses.x, m_yLocalPoses.x});
        cursor->transform()->SetLocalEulerAngles(m_startRot);
        cursor->transform()->SetLocalScale(glm::vec3(1.0f));
    }
    m_currentRatio = 0;
    KillLabelPunches();
}

engine::Routine RewardGaugeMultiplier::LoopCR() {
    while (!RewardPushBtnActiveisInteractable()) co_await engine::NextFrame();
    ResetCursor();
    RectTransform* cursor = m_cursorRectTfm.get();
    if (!cursor) co_return;
    const float d = m_animationDuration();
    m_xTween = Quillo::UI::UITweens::DOAnchorPosX(cursor, m_xLocalPoses.y, d)
                   .SetEase(engine::Ease::Linear)
                   .SetLoops(-1, engine::LoopType::Yoyo);
    // Half the duration with a yoyo gives one full arch per horizontal pass: at 0.9 seconds
    // across, y takes 0.45 to reach mid-sweep and 0.45 to return.
    m_yTween = Quillo::UI::UITweens::DOAnchorPosY(cursor, m_yLocalPoses.y, d * 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
    if (m_yAnimationCurve.length() > 0) {
        const engine::AnimationCurve curve = m_yAnimationCurve;
        m_yTween.SetEase([curve](float t) { return curve.Evaluate(t); });
    } else {
        m_yTween.SetEase(engine::Ease::OutQuad);
    }
    m_rotTween = engine::Tweens::DOLocalRotate(cursor->transform(), m_endRot, d, engine::RotateMode::Fast)
                     .SetEase(engine::Ease::Linear)
                     .SetLoops(-1, engine::LoopType::Yoyo);
    m_isLooping = true;
    while (m_isLooping) {
        SampleCursor();
        co_await engine::NextFrame();
    }
}

void RewardGaugeMultiplier::SampleCursor() {
    const RectTransform* cursor = m_cursorRectTfm.get();
    // A start x of 0 would make the division below a division by zero.
    if (!cursor || m_totalXOffset == 0) return;
    m_currentXOffset = cursor->anchoredPosition().x + m_xLocalPoses.x;
    // With a start x of -200 the divisor is -400: the ratio is 1 at -200, 0.5 at 0 and 0 at 200,
    // so it falls during the first pass.
    m_currentRatio = m_currentXOffset / m_totalXOffset;
    const int index = ZoneIndexOf(m_currentRatio);
    // Listeners hear of a change of zone, not of each frame.
    if (index == m_currentIndex) return;
    m_currentIndex = index;
    if (index >= 0 && index < static_cast<int>(m_multiplierValueArray.size())) {
        currentMultiplier = m_multiplierValueArray[static_cast<std::size_t>(index)];
    }
    Bounce(static_cast<std::size_t>(index));
    onMultiplierUpdateAction.Invoke();
}

void RewardGaugeMultiplier::Bounce(std::size_t label) {
    if (label >= m_multiplierTextRectArray.size() || label >= m_txtBounceTweenArray.size()) return;
    RectTransform* rect = m_multiplierTextRectArray[label].get();
    if (!rect) return;
    m_txtBounceTweenArray[label].Kill();
    // Starting from scale 1 keeps quick successive punches from building on an enlarged label.
    rect->transform()->SetLocalScale(glm::vec3(1.0f));
    m_txtBounceTweenArray[label] = engine::Tweens::DOPunchScale(rect->transform(), glm::vec3(0.2f), 0.3f, 2, 0.4f);
}

void RewardGaugeMultiplier::PauseLoop() {
    // LoopCR leaves its loop at its next resume, which freezes the index and the multiplier.
    m_isLooping = false;
    m_xTween.Pause();
    m_yTween.Pause();
    m_rotTween.Pause();
}

void RewardGaugeMultiplier::StopLoopOnClick() {
    PauseLoop();
    if (RectTransform* cursor = m_cursorRectTfm.get()) {
        m_cursorScaleTween.Kill();
        m_cursorScaleTween = engine::Tweens::DOPunchScale(cursor->transform(), glm::vec3(0.2f), 0.4f, 2, 0.4f);
    }
    const auto label = static_cast<std::size_t>(std::max(0, m_currentIndex));
    if (label < m_multiplierTextRectArray.size() && label < m_txtBounceTweenArray.size() && m_multiplierTextRectArray[label]) {
        m_txtBounceTweenArray[label].Kill();
        m_txtBounceTweenArray[label] =
            engine::Tweens::DOPunchScale(m_multiplierTextRectArray[label]->transform(), glm::vec3(0.2f), 0.4f, 2, 0.4f);
    }
}

void RewardGaugeMultiplier::OnRVMultiplyInteractableChange(bool p_btnIsInteractable) {
    // After a click the cursor must stay on the chosen zone, so a button that becomes interactable
    // again does not restart the tweens. m_isLooping is left alone here, so an interrupted sweep
    // goes on being sampled when it resumes.
    if (p_btnIsInteractable && !alreadyClicked) {
        m_xTween.Play();
        m_yTween.Play();
        m_rotTween.Play();
    } else if (!p_btnIsInteractable) {
        m_xTween.Pause();
        m_yTween.Pause();
        m_rotTween.Pause();
    }
    if (m_blackVeilGO) m_blackVeilGO->SetActive(!p_btnIsInteractable);
    if (!p_btnIsInteractable) KillLabelPunches();
}
