#pragma once
// The win panel's multiplier gauge: a cursor sweeps back and forth along an arch over labelled
// zones; the zone under the cursor when a multiply button is pressed sets the multiplier.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game/core/Action.h"

namespace engine::ui {
class RectTransform;
}
namespace Quillo::UI {
class PushButton;
}

class RewardGaugeMultiplier : public engine::Component {
public:
    // Authored.
    std::vector<engine::Ref<Quillo::UI::PushButton>> m_rewardPushBtnArray;  // the RV and free multiply buttons
    engine::Ref<engine::ui::RectTransform> m_cursorRectTfm;
    glm::vec3 m_startRot{0.0f};
    glm::vec2 m_xLocalPoses{0.0f};  // x: start pose's anchored x; y: end pose's
    glm::vec2 m_yLocalPoses{0.0f};  // x: start pose's anchored y; y: at mid-sweep
    engine::AnimationCurve m_yAnimationCurve;  // ease of the vertical motion; OutQuad when empty
    std::vector<engine::Ref<engine::ui::RectTransform>> m_multiplierTextRectArray;  // one label per zone
    std::vector<float> m_ratioStepValuesArray;  // zone thresholds on the position ratio
    std::vector<int> m_multiplierValueArray;    // one entry more than thresholds
    engine::Ref<engine::GameObject> m_blackVeilGO;

    int currentMultiplier = 1;
    bool alreadyClicked = false;
    Quillo::Action<> onMultiplierUpdateAction;

    float m_animationDuration() const;
    bool RewardPushBtnActiveisInteractable() const;
    float currentRatio() const { return m_currentRatio; }
    int currentIndex() const { return m_currentIndex; }
    bool isLooping() const { return m_isLooping; }
    // The zone index of a position ratio: how many thresholds lie strictly below it.
    int ZoneIndexOf(float ratio) const;

    void StartCursorLoop();
    void StopLoopOnClick();
    void PauseLoop();
    void ResetCursor();
    void OnRVMultiplyInteractableChange(bool p_btnIsInteractable);

    void Awake() override;
    void OnEnable() override { alreadyClicked = false; }
    void OnDisable() override;

private:
    engine::Routine LoopCR();
    void SampleCursor();
    void Bounce(std::size_t label);
    void KillLabelPunches();

    float m_currentRatio = 0;
    glm::vec3 m_endRot{0.0f};
    engine::Tween m_xTween, m_yTween, m_rotTween, m_cursorScaleTween;
    std::vector<engine::Tween> m_txtBounceTweenArray;
    bool m_isLooping = false;
    float m_currentXOffset = 0;
    float m_totalXOffset = 0;
    int m_currentIndex = 0;
    engine::RoutineHandle m_loopRoutine;
};
