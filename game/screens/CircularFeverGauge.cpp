/*
 * Runs a gauge that gains fill, may drain with time and, once full during a run, starts fever, in
 * which it empties over the fever's duration. m_targetFillAmount is where the fill is heading,
 * while the image holds what is shown. Either a tween or Update's drain moves the image, and
 * m_maskFillTweenActive keeps the two apart. Fever ends in OnFeverComplete, reached when the tween
 * has emptied the gauge or when the run reaches the finisher; both changes are announced through
 * RunFeed.
 */
#include "game/screens/CircularFeverGauge.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/RunFeed.h"
#include "game/helpers/UITweens.h"

namespace Quillo {

namespace {

using engine::ui::Graphic;
namespace UITweens = UI::UITweens;

// Full is taken slightly below 1, so a fill tween heading for 1 can set off fever before it
// completes.
constexpr float kFullFill = 0.99f;

// Null without a configuration; the callers then use their own defaults, 20 gains and 6 seconds.
const GameConfig::GameSettings* Game() {
    const GameConfig* config = ApplicationManager::config();
    return config ? &config->game : nullptr;
}

void SetAlpha(Graphic* g, float alpha) {
    if (!g) return;
    engine::Color c = g->color();
    c.a = alpha;
    g->SetColor(c);
}

void SetScale(Graphic* g, float s) {
    if (g) g->transform()->SetLocalScale(glm::vec3(s));
}

// The fill tween and the drain write through this setter, so both keep the image in 0..1.
engine::Tween FadeOf(Graphic* g, float to, float d) { return g ? UITweens::DOFade(g, to, d) : engine::Tween{}; }

}  // namespace

void CircularFeverGauge::Awake() {
    const GameConfig::GameSettings* game = Game();
    // With a count of 20 a default gain is 0.05, so 20 gains fill an empty gauge if nothing drains
    // in between.
    const float count = game ? game->countToFillFever : 20.0f;
    // A count below one would make a single gain overflow the gauge anyway.
    m_feverIncreaseValue = 1.0f / std::max(1.0f, count);
    m_finisherSubscription = Level::onReachFinisher.Subscribe([this] { OnFeverComplete(); });
}

// Without a fill image the target stands in, so filling and fever can still be worked out.
float CircularFeverGauge::fillAmount() const { return m_fillMaskImg ? m_fillMaskImg->fillAmount() : m_targetFillAmount; }

void CircularFeverGauge::SetFillAmount(float v) {
    if (m_fillMaskImg) m_fillMaskImg->SetFillAmount(std::clamp(v, 0.0f, 1.0f));
}

void CircularFeverGauge::KillTweens() {
    for (engine::Tween* t : {&m_maskFillTween, &m_iconScale, &m_iconFade, &m_fillFxTurn, &m_fillFxFade, &m_feverFillFade,
                             &m_feverIconFade, &m_iconBackFade, &m_feverIconAddRawImgFade, &m_feverIconAddRectScale,
                             &m_feverLabelScale, &m_feverLabelFade, &m_feverAddTxtScale, &m_feverAddTxtFade}) {
        t->Kill();
    }
    m_fillBackColorCancelSeq.Kill();
}

// Tweens are killed before any value is written, or one still running could overwrite the reset.
// The flags are cleared by hand because the callbacks that usually clear them belong to tweens
// that end here.
void CircularFeverGauge::ResetAll() {
    m_inCancelAnimation = false;
    m_feverModeActive = false;
    m_maskFillTweenActive = false;
    KillTweens();
    m_targetFillAmount = 0;
    SetFillAmount(0);
    SetFillColor();
    SetScale(m_iconAddImg.get(), 1);
    SetAlpha(m_iconAddImg.get(), 0);
    if (m_fillFXImg) m_fillFXImg->transform()->SetLocalEulerAngles({0, 0, 0});
    SetAlpha(m_fillFXImg.get(), 0);
    for (Graphic* g : {static_cast<Graphic*>(m_feverfillImg.get()), static_cast<Graphic*>(m_feverIconRawImg.get()),
                       static_cast<Graphic*>(m_feverIconAddRawImg.get()), static_cast<Graphic*>(m_feverLabel.get()),
                       static_cast<Graphic*>(m_feverAddTxt.get())}) {
        SetAlpha(g, 0);
    }
    if (m_feverIconAddRectTfm) m_feverIconAddRectTfm->transform()->SetLocalScale(glm::vec3(1));
    SetScale(m_feverLabel.get(), 1);
    SetScale(m_feverAddTxt.get(), 1);
    // Comes after SetFillColor, which may have tinted this same image from the gradient.
    if (m_iconBackImg) m_iconBackImg->SetColor(m_iconBackColor);
}

// A value of -1 asks for one default gain; any other is the new fill itself. The gain is added to
// the target, not to the fill shown, so gains during a tween add up: two from 0.30 lead to 0.40.
// The top is capped, so 0.98 plus 0.05 gives 1. Ignored during fever, when the fill belongs to the
// emptying tween.
void CircularFeverGauge::UpdateGaugeFill(float value, bool instant, bool playFillFX) {
    if (m_feverModeActive) return;
    m_maskFillTween.Kill();
    m_maskFillTweenActive = false;
    if (value == -1.0f) value = m_targetFillAmount + m_feverIncreaseValue;
    value = std::min(value, 1.0f);
    m_targetFillAmount = value;
    if (instant) {
        SetFillAmount(value);
        SetFillColor();
    } else {
        // Holds off the drain in Update, which would otherwise snap the image straight to the
        // target.
        m_maskFillTweenActive = true;
        m_maskFillTween = engine::Tweens::To([this] { return fillAmount(); }, [this](float v) { SetFillAmount(v); },
                                             value, m_fillTweenDuration)
                              .SetEase(m_fillTweenEase)
                              .SetLink(gameObject())
                              .OnComplete([this] { OnMaskFillTweenComplete(); });
    }
    if (playFillFX) OnFillFx();
}

// Each effect is killed and put back to its starting look first, so a new gain replays it in full
// instead of carrying on from a half-finished one.
void CircularFeverGauge::OnFillFx() {
    if (engine::ui::Image* add = m_iconAddImg.get()) {
        m_iconScale.Kill();
        m_iconFade.Kill();
        SetScale(add, 1);
        m_iconScale = engine::Tweens::DOScale(add->transform(), 1.3f, 0.5f).SetEase(engine::Ease::OutQuad);
        SetAlpha(add, 0.5f);
        m_iconFade = UITweens::DOFade(add, 0, 0.5f).SetEase(engine::Ease::Linear);
    }
    if (engine::ui::Image* glow = m_fillFXImg.get()) {
        m_fillFxTurn.Kill();
        m_fillFxFade.Kill();
        glow->transform()->SetLocalEulerAngles({0, 0, 0});
        // One full turn plus 10 degrees; FastBeyond360 is needed, since a shortest-way rotation
        // would cover only the 10.
        m_fillFxTurn = engine::Tweens::DOLocalRotate(glow->transform(), {0, 0, -370}, 1.0f,
                                                     engine::RotateMode::FastBeyond360)
                           .SetEase(engine::Ease::Linear);
        glow->SetColor(m_fillFXColor);
        m_fillFxFade = UITweens::DOFade(glow, 0, 1.0f).SetEase(engine::Ease::Linear);
    }
}

// The order matters: drain first, then colour, then the full check, so the last two work on this
// frame's fill. Fever skips it all because its tween moves the fill.
void CircularFeverGauge::Update() {
    if (m_feverModeActive) return;
    if (m_gaugeDecreaseOnTime && !m_maskFillTweenActive) {
        if (fillAmount() > 0) {
            // The speed is fill per second: at 0.1, a frame of 0.02 s takes off 0.002.
            m_targetFillAmount -= m_gaugeDecreaseSpeed * engine::Time::deltaTime();
        } else {
            m_targetFillAmount = 0;
        }
        // The target never goes below empty, so a later gain starts from the gauge as shown.
        m_targetFillAmount = std::max(m_targetFillAmount, 0.0f);
        SetFillAmount(m_targetFillAmount);
    }
    SetFillColor();
    CheckFillComplete();
}

void CircularFeverGauge::SetFillColor() {
    if (!m_colorizeIcon) return;
    const engine::Color c = m_fillColorGradient.Evaluate(fillAmount());
    m_currentFillColor = c;
    // During the cancel flash its sequence colours these two images, and writing here would wipe
    // the flash out.
    if (!m_inCancelAnimation) {
        if (m_fillBackColorImg) m_fillBackColorImg->SetColor(c);
        if (m_iconBackImg) m_iconBackImg->SetColor(c);
    }
    if (engine::ui::Image* add = m_iconAddImg.get()) {
        // The icon's own alpha is kept, as a fade from OnFillFx may be running on it.
        m_currentFillColor.a = add->color().a;
        add->SetColor(m_currentFillColor);
    }
}

void CircularFeverGauge::CheckFillComplete() {
    if (fillAmount() >= kFullFill) StartFever();
}

void CircularFeverGauge::StartFever() {
    // A gauge filled outside the run waits, full, for the run to go on.
    const GameManager* gm = GameManager::Instance();
    if (!gm || gm->gameState() != GameManager::GameState::InGame) return;
    // Must come before the flag is set below, because ResetAll clears it. It also stops a fill
    // tween that may still be running at this point.
    ResetAll();
    m_targetFillAmount = 1;
    SetFillAmount(1);
    m_feverModeActive = true;
    SetFeverFX(true, true);
    m_maskFillTween.Kill();
    // The target drops to empty at once while the image starts full and follows over the duration:
    // with 6 seconds, it shows half after 3.
    m_targetFillAmount = 0;
    m_maskFillTweenActive = true;
    const GameConfig::GameSettings* game = Game();
    m_maskFillTween = engine::Tweens::To([this] { return fillAmount(); }, [this](float v) { SetFillAmount(v); }, 0.0f,
                                         game ? game->feverDuration : 6.0f)
                          .SetEase(engine::Ease::Linear)
                          .SetLink(gameObject())
                          .OnComplete([this] { OnFeverComplete(); });
    // Raised last, so listeners find the gauge already in fever.
    RunFeed::OnFeverStatusChangeAction.Raise(true);
}

// Crossfades between the normal icon background and the fever images: one goes to alpha 0 as the
// others go to 1. With playFX it takes 0.3 s; without it the alphas are set at once, as at the end
// of fever.
void CircularFeverGauge::SetFeverFX(bool active, bool playFX) {
    const float d = playFX ? 0.3f : 0.0f;
    const float on = active ? 1.0f : 0.0f;
    m_feverFillFade.Kill();
    m_feverIconFade.Kill();
    m_iconBackFade.Kill();
    if (d > 0) {
        m_feverFillFade = FadeOf(m_feverfillImg.get(), on, d);
        m_feverIconFade = FadeOf(m_feverIconRawImg.get(), on, d);
        m_iconBackFade = FadeOf(m_iconBackImg.get(), 1.0f - on, d);
    } else {
        SetAlpha(m_feverfillImg.get(), on);
        SetAlpha(m_feverIconRawImg.get(), on);
        SetAlpha(m_iconBackImg.get(), 1.0f - on);
    }
    // The one-off flourishes below belong to the start of fever only.
    if (!active || !playFX) return;

    if (engine::ui::RawImage* ring = m_feverIconAddRawImg.get()) {
        m_feverIconAddRawImgFade.Kill();
        // Restores the alpha that an earlier fade took to zero.
        ring->SetColor(m_feverIconAddColor);
        m_feverIconAddRawImgFade = UITweens::DOFade(ring, 0, 1.0f).SetEase(engine::Ease::Linear);
    }
    if (engine::ui::RectTransform* ringRect = m_feverIconAddRectTfm.get()) {
        m_feverIconAddRectScale.Kill();
        ringRect->transform()->SetLocalScale(glm::vec3(1));
        m_feverIconAddRectScale = engine::Tweens::DOScale(ringRect->transform(), 3.0f, 1.0f).SetEase(engine::Ease::OutQuad);
    }
    if (engine::ui::Text* label = m_feverLabel.get()) {
        m_feverLabelFade.Kill();
        m_feverLabelScale.Kill();
        label->SetColor(engine::Color(1.0f));
        SetScale(label, 1);
        // The label holds for 1.5 s and then fades for 1 s, so it is gone after 2.5 s.
        m_feverLabelFade = UITweens::DOFade(label, 0, 1.0f).SetEase(engine::Ease::Linear).SetDelay(1.5f);
        m_feverLabelScale = engine::Tweens::DOPunchScale(label->transform(), glm::vec3(0.1f), 0.5f, 5, 0.5f);
    }
    if (engine::ui::Text* text = m_feverAddTxt.get()) {
        m_feverAddTxtFade.Kill();
        m_feverAddTxtScale.Kill();
        text->SetColor(m_feverAddTxtColor);
        SetScale(text, 1);
        m_feverAddTxtFade = UITweens::DOFade(text, 0, 0.5f).SetEase(engine::Ease::Linear);
        m_feverAddTxtScale = engine::Tweens::DOScale(text->transform(), 3.0f, 0.5f).SetEase(engine::Ease::OutQuad);
    }
}

void CircularFeverGauge::OnFeverComplete() {
    // Needed when the finisher cuts fever short: the tween would otherwise go on writing the fill
    // after the reset.
    m_maskFillTween.Kill();
    SetFillAmount(0);
    m_targetFillAmount = 0;
    m_maskFillTweenActive = false;
    m_feverModeActive = false;
    SetFeverFX(false, false);
    // Raised even when no fever was running, since the finisher leads here too; listeners must
    // accept a false without a true before it.
    RunFeed::OnFeverStatusChangeAction.Raise(false);
}

void CircularFeverGauge::CancelGaugeFX() {
    m_fillBackColorCancelSeq.Kill();
    if (m_fillBackColorImg) m_fillBackColorImg->SetColor(m_currentFillColor);
    if (m_iconBackImg) m_iconBackImg->SetColor(m_colorizeIcon ? m_currentFillColor : m_iconBackColor);
    // From here until the sequence completes, SetFillColor leaves both background images alone.
    m_inCancelAnimation = true;
    m_fillBackColorCancelSeq = engine::Tweens::CreateSequence();
    if (m_fillBackColorImg) {
        // Two yoyo loops go to the bad colour and back, 0.35 s each way, so the flash lasts 0.7 s
        // and ends on the colour it began with.
        m_fillBackColorCancelSeq.Append(
            UITweens::DOColor(m_fillBackColorImg.get(), m_badColor, 0.35f).SetLoops(2, engine::LoopType::Yoyo));
    }
    if (m_iconBackImg) {
        // Joined rather than appended, so both images flash together.
        m_fillBackColorCancelSeq.Join(
            UITweens::DOColor(m_iconBackImg.get(), m_badColor, 0.35f).SetLoops(2, engine::LoopType::Yoyo));
    }
    m_fillBackColorCancelSeq.SetLink(gameObject()).OnComplete([this] { m_inCancelAnimation = false; });
}

}  // namespace Quillo
