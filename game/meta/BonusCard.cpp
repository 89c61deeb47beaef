/*
 * Runs a reward card that turns over, zooms and offers a second button. Clicks do not turn the
 * card: they raise events, and the listener calls the flip or zoom methods. Bounce, punch, flip
 * and zoom tweens all drive the scale of one transform, so the methods stop or check one another's
 * tweens before starting. Both zooming paths end in OnZoomFinishedAE, which tells listeners the
 * card is done. ResetCard returns everything to face down for another round.
 */
#include "game/meta/BonusCard.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/PushButton.h"
#include "game/helpers/UITweens.h"

namespace Quillo {

namespace {
// Seconds for one half of a turn: a plain flip takes 0.36 in all, a zooming one 0.18 plus 0.72,
// which equals kZoomDuration.
constexpr float kHalfFlip = 0.18f;
constexpr float kZoomDuration = 0.9f;
}  // namespace

// ResetCard moves the button away from its place, so a later read would take the shifted position
// for the resting one.
void BonusCard::ReadRestingPose() {
    // Read once, before anything moves the button: the panel may reset its cards before they wake.
    if (m_restingPoseRead || !m_AnotherCardFreeRVBtnRect) return;
    m_RVBtnPos = m_AnotherCardFreeRVBtnRect->anchoredPosition();
    m_restingPoseRead = true;
}

void BonusCard::Awake() {
    ReadRestingPose();
    if (m_mainCardPushBtn) m_subscriptions.push_back(m_mainCardPushBtn->onClick.Subscribe([this] { OnClickToReveal(); }));
    if (m_AnotherCardFreeRVBtn) m_subscriptions.push_back(m_AnotherCardFreeRVBtn->onClick.Subscribe([this] { OnClickGetFreeRV(); }));
}

// The click handlers hold a plain pointer to this card, so they must be dropped with it.
void BonusCard::OnDestroy() { m_subscriptions.clear(); }

void BonusCard::ResetCard() {
    ReadRestingPose();
    isClaimed = false;
    m_faceUp = false;
    // Tweens are killed before the pose is restored; one still running would overwrite the scale
    // set below.
    for (engine::Tween* t : {&m_bounceTween, &m_quickTween, &m_flipTween, &m_zoomTween}) t->Kill();
    m_loopBounce = false;
    if (engine::ui::RectTransform* card = m_cardTfm.get()) {
        // The parent is set first because the position and scale that follow are relative to it.
        if (m_cardParentRect) card->transform()->SetParent(m_cardParentRect->transform(), false);
        card->SetAnchoredPosition({0, 0});
        card->transform()->SetLocalScale(glm::vec3(1.0f));
    }
    if (m_mainCardPushBtn) m_mainCardPushBtn->gameObject()->SetActive(true);
    for (auto& face : m_frontFaceGOArray) {
        if (face) face->SetActive(false);
    }
    if (m_backFaceGO) m_backFaceGO->SetActive(true);
    m_rvBtnTween.Kill();
    if (m_AnotherCardFreeRVBtnRect) {
        // Parks the hidden button 100 units along y from rest, the starting point for the slide in
        // ShowRVBtn: a rest of (0, -200) gives (0, -100).
        m_AnotherCardFreeRVBtnRect->SetAnchoredPosition(m_RVBtnPos + glm::vec2(0, 100));
        m_AnotherCardFreeRVBtnRect->gameObject()->SetActive(false);
    }
}

void BonusCard::SetLoopBounce(bool on) {
    m_loopBounce = on;
    m_bounceTween.Kill();
    engine::ui::RectTransform* card = m_cardTfm.get();
    if (!card) return;
    if (!on) {
        // During a zoom the scale belongs to that tween, and setting it to 1 would make the card
        // jump.
        if (!m_zoomTween.IsActive()) card->transform()->SetLocalScale(glm::vec3(1.0f));
        return;
    }
    // Swings between the current scale and 1.04, 0.7 seconds each way, until it is killed.
    m_bounceTween = engine::Tweens::DOScale(card->transform(), 1.04f, 0.7f)
                        .SetEase(engine::Ease::InOutSine)
                        .SetLoops(-1, engine::LoopType::Yoyo);
}

// Does nothing during a flip or zoom, which drive the same scale.
void BonusCard::QuickBounce() {
    engine::ui::RectTransform* card = m_cardTfm.get();
    if (!card || m_zoomTween.IsActive() || m_flipTween.IsActive()) return;
    // The earlier punch is ended first so that quick repeats do not pile up on the scale.
    m_quickTween.Kill(true);
    m_quickTween = engine::Tweens::DOPunchScale(card->transform(), glm::vec3(0.12f), 0.35f, 4, 0.5f);
}

void BonusCard::SetItemIcon(engine::ui::SpritePtr sprite) {
    if (m_itemImg) m_itemImg->SetSprite(std::move(sprite));
}

void BonusCard::ShowFace() {
    m_faceUp = true;
    const std::string value = "+" + std::to_string(gemValue);
    for (auto& text : m_gemValueTxtArray) {
        if (text) text->SetText(value);
    }
    if (m_backFaceGO) m_backFaceGO->SetActive(false);
    for (std::size_t i = 0; i < m_frontFaceGOArray.size(); ++i) {
        // The reward type serves as the index into the faces: value 1 shows the second and hides
        // the others. A value past the end shows none.
        if (m_frontFaceGOArray[i]) m_frontFaceGOArray[i]->SetActive(i == static_cast<std::size_t>(rewardType));
    }
}

// The card turns edge-on, changes face and turns back; a zooming card grows as it turns.
void BonusCard::Flip(bool zoom) {
    SetLoopBounce(false);
    m_quickTween.Kill();
    engine::ui::RectTransform* card = m_cardTfm.get();
    // Without a transform to animate, the outcome still happens at once, so listeners waiting for
    // the zoom to finish are not left hanging.
    if (!card) {
        ShowFace();
        if (zoom) OnZoomFinishedAE();
        return;
    }
    // The callbacks run later, when the card may be gone; they test this reference before touching
    // it.
    engine::Ref<BonusCard> self(this);
    engine::Transform* tf = card->transform();
    const float end = zoom ? m_zoomScale : 1.0f;
    tf->SetLocalScale(glm::vec3(1.0f));
    // Shrinking x to zero turns the card edge-on, which hides the change of face made on
    // completion.
    m_flipTween = engine::Tweens::DOScale(tf, glm::vec3(0.0f, 1.05f, 1.0f), kHalfFlip)
                      .SetEase(engine::Ease::InQuad)
                      .OnComplete([self, tf, end, zoom] {
                          if (!self) return;
                          self->ShowFace();
                          // Stored in the same field as the first half, so killing m_flipTween
                          // stops the turn at either stage.
                          self->m_flipTween = engine::Tweens::DOScale(tf, glm::vec3(end), zoom ? kZoomDuration - kHalfFlip : kHalfFlip)
                                                  .SetEase(engine::Ease::OutBack)
                                                  .OnComplete([self, zoom] {
                                                      if (self && zoom) self->OnZoomFinishedAE();
                                                  });
                      });
}

void BonusCard::SimpleFlipCard() { Flip(false); }

void BonusCard::FlipAndGetCard() { Flip(true); }

void BonusCard::Zoom() {
    engine::ui::RectTransform* card = m_cardTfm.get();
    if (!card) {
        OnZoomFinishedAE();
        return;
    }
    engine::Ref<BonusCard> self(this);
    m_zoomTween.Kill();
    m_zoomTween = engine::Tweens::DOScale(card->transform(), m_zoomScale, kZoomDuration)
                      .SetEase(engine::Ease::OutBack)
                      .OnComplete([self] {
                          if (self) self->OnZoomFinishedAE();
                      });
}

void BonusCard::ZoomAlreadyFlippedCard() {
    // Must come before Zoom: with no zoom running it sets the scale to 1, so the zoom starts from
    // a known size without the loop pulling against it.
    SetLoopBounce(false);
    Zoom();
}

// The main button is switched off first, leaving the second one as the card's active button. The
// slide starts wherever the button stands, which after ResetCard is the parked position.
void BonusCard::ShowRVBtn() {
    if (m_mainCardPushBtn) m_mainCardPushBtn->gameObject()->SetActive(false);
    if (!m_AnotherCardFreeRVBtnRect) return;
    m_AnotherCardFreeRVBtnRect->gameObject()->SetActive(true);
    m_rvBtnTween.Kill();
    m_rvBtnTween = UI::UITweens::DOAnchorPos(m_AnotherCardFreeRVBtnRect.get(), m_RVBtnPos, 0.4f).SetEase(engine::Ease::OutQuad);
}

void BonusCard::HideRVBtn() {
    m_rvBtnTween.Kill();
    if (m_AnotherCardFreeRVBtnRect) m_AnotherCardFreeRVBtnRect->gameObject()->SetActive(false);
}

// Sends the card's index, while the other button's event sends the card itself. A claimed card
// ignores both clicks until ResetCard clears the flag.
void BonusCard::OnClickToReveal() {
    if (isClaimed) return;
    onClickAndRevealAction.Raise(m_btnIndex);
}

void BonusCard::OnClickGetFreeRV() {
    if (isClaimed) return;
    onTryGetFreeRVAction.Raise(this);
}

// The button is hidden before listeners are told, so a listener that shows it again is not
// overruled here.
void BonusCard::OnZoomFinishedAE() {
    HideRVBtn();
    onCardZoomFinishedAction.Raise();
    QuickBounce();
}

}  // namespace Quillo
