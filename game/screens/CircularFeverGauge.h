#pragma once
// The round fever gauge of the run HUD. Each gain adds one step (1 / countToFillFever); a full gauge
// starts a fever while the run is on, which drains the gauge over feverDuration seconds and ends. The
// start and the end are announced to the scene (the character takes on the fever look).
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Gradient.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class Image;
class RawImage;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace Quillo {

class CircularFeverGauge : public engine::Component {
public:
    // Authored. Every image is optional except the fill mask, which is the gauge itself.
    engine::Ref<engine::ui::Image> m_fillMaskImg;
    engine::Ref<engine::ui::Image> m_fillBackColorImg;
    engine::Ref<engine::ui::Image> m_iconBackImg;
    engine::Color m_iconBackColor{1.0f};
    engine::Gradient m_fillColorGradient;
    engine::Ref<engine::ui::Image> m_iconAddImg;
    engine::Ref<engine::ui::Image> m_fillFXImg;
    engine::Color m_fillFXColor{1.0f};
    engine::Color m_badColor{1.0f, 0.2f, 0.2f, 1.0f};
    engine::Ref<engine::ui::Image> m_feverfillImg;
    engine::Ref<engine::ui::RawImage> m_feverIconRawImg;
    engine::Ref<engine::ui::RectTransform> m_feverIconAddRectTfm;
    engine::Ref<engine::ui::RawImage> m_feverIconAddRawImg;
    engine::Color m_feverIconAddColor{1.0f};
    engine::Ref<engine::ui::Text> m_feverLabel;
    engine::Ref<engine::ui::Text> m_feverAddTxt;
    engine::Color m_feverAddTxtColor{1.0f};
    bool m_gaugeDecreaseOnTime = false;
    float m_gaugeDecreaseSpeed = 0;
    bool m_colorizeIcon = false;
    float m_fillTweenDuration = 0.5f;
    engine::Ease m_fillTweenEase = engine::Ease::OutQuad;

    float fillAmount() const;
    float targetFillAmount() const { return m_targetFillAmount; }
    bool feverModeActive() const { return m_feverModeActive; }
    bool maskFillTweenActive() const { return m_maskFillTweenActive; }
    bool inCancelAnimation() const { return m_inCancelAnimation; }
    float feverIncreaseValue() const { return m_feverIncreaseValue; }

    void ResetAll();
    // -1 adds one step; otherwise the new level (0..1). Ignored while a fever runs.
    void UpdateGaugeFill(float _newFillAmout, bool _instant, bool _playFillFX);
    // A red flash of the gauge's back.
    void CancelGaugeFX();
    // Ends a fever at once (also when none runs): the drain's end and the finisher both come here.
    void OnFeverComplete();

    void Awake() override;
    void Update() override;

private:
    void SetFillAmount(float v);
    void SetFillColor();
    void OnFillFx();
    void CheckFillComplete();
    void StartFever();
    void SetFeverFX(bool _active, bool _playFX);
    void OnMaskFillTweenComplete() { m_maskFillTweenActive = false; }
    void KillTweens();

    float m_feverIncreaseValue = 0.05f;
    engine::Tween m_maskFillTween, m_iconScale, m_iconFade, m_fillFxTurn, m_fillFxFade, m_feverFillFade,
        m_feverIconFade, m_iconBackFade, m_feverIconAddRawImgFade, m_feverIconAddRectScale, m_feverLabelScale,
        m_feverLabelFade, m_feverAddTxtScale, m_feverAddTxtFade;
    engine::Sequence m_fillBackColorCancelSeq;
    bool m_feverModeActive = false;
    engine::Color m_currentFillColor{1.0f};
    bool m_maskFillTweenActive = false;
    float m_targetFillAmount = 0;
    bool m_inCancelAnimation = false;
    engine::Subscription m_finisherSubscription;
};

}  // namespace Quillo
