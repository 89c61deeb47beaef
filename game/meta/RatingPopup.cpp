/*
 * Leads the player from a "like" step to a "rate" step and turns the buttons or the back action
 * into one answer for the rating prompt. The prompt shows the popup through ShowRatingAlert, and
 * each final choice runs through Answer, which reports it and then closes. The star animation is
 * built when the rate step opens and ended when the popup is disabled.
 */
#include "game/meta/RatingPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameDatas.h"
#include "game/ui/AUIManager.h"
#include "game/ui/PushButton.h"
#include "game/ui/UIParticleEffect.h"

namespace Quillo::Scene::MainScene::UI {

void RatingPopup::Awake() {
    AUIPopup::Awake();
    if (m_yesLikeButton) subscriptions += m_yesLikeButton->onClick.Subscribe([this] { OpenRatePanel(); });
    if (m_yesRateButton) {
        subscriptions += m_yesRateButton->onClick.Subscribe([this] {
            YesRateButtonPressed();
            Answer(engine::RatingAnswer::Positive);
        });
    }
    // "No" to liking it: never ask again; "no" to rating now: ask another time.
    if (m_noLikeButton) subscriptions += m_noLikeButton->onClick.Subscribe([this] { Answer(engine::RatingAnswer::Negative); });
    if (m_noRateButton) subscriptions += m_noRateButton->onClick.Subscribe([this] { Answer(engine::RatingAnswer::Neutral); });
    if (engine::ui::RectTransform* top = m_topLayout.get()) {
        for (engine::ui::Image* star : top->gameObject()->GetComponentsInChildren<engine::ui::Image>(true)) {
            // The search includes inactive children and can return the layout's own image, which
            // is no star and must not be scaled.
            if (star->gameObject() != top->gameObject()) m_stars.emplace_back(star);
        }
    }
}

void RatingPopup::OnEnable() {
    AUIPopup::OnEnable();
    // Each showing starts at the first step, whichever step the last one ended on.
    if (m_likeLayout) m_likeLayout->SetActive(true);
    if (m_rateLayout) m_rateLayout->SetActive(false);
    if (m_likeParticles) m_likeParticles->Play();
}

void RatingPopup::OnDisable() {
    seq.Complete();
    seq.Kill();
    AUIPopup::OnDisable();
}

void RatingPopup::OnDestroy() {
    // The prompt outlives the scene: it must not keep calling a popup that is gone.
    auto& prompt = engine::RatingPrompt::Get();
    // The check leaves a presenter alone that was registered in this one's place.
    if (prompt.alertPresenter() == this) prompt.SetAlertPresenter(nullptr);
    AUIPopup::OnDestroy();
}

bool RatingPopup::rateLayoutShown() const { return m_rateLayout && m_rateLayout->activeSelf(); }

void RatingPopup::OpenRatePanel() {
    if (m_likeLayout) m_likeLayout->SetActive(false);
    if (m_rateLayout) m_rateLayout->SetActive(true);
    if (m_likeParticles) m_likeParticles->Stop();
    // The former loop must end before a new one is built, as both would write the scales of the
    // same stars.
    seq.Complete();
    seq.Kill();
    seq = engine::Tweens::CreateSequence();
    for (std::size_t i = 0; i < m_stars.size(); ++i) {
        engine::ui::Image* star = m_stars[i].get();
        if (!star) continue;
        // Each star starts 0.05 seconds after the one before: star 3 shrinks at 0.15, grows from
        // 0.25 and settles at 1.75.
        const float at = 0.05f * static_cast<float>(i);
        seq.Insert(at, engine::Tweens::DOScale(star->transform(), 0.0f, 0.1f));
        seq.Insert(at + 0.1f, engine::Tweens::DOScale(star->transform(), 1.0f, 1.5f).SetEase(engine::Ease::OutElastic, 1.3f, 0.0f));
    }
    // A rest between rounds: with five stars the last settles at 1.8 seconds, so a round takes
    // 2.8.
    seq.AppendInterval(1.0f);
    seq.SetLoops(-1);
    // The loop has no end of its own, so it is tied to the popup's object.
    seq.SetLink(gameObject());
    seq.Play();
}

void RatingPopup::YesRateButtonPressed() {
    // Counts acceptances only; neither "no" button comes through here.
    if (GameDatas* datas = gameData()) datas->SetRateboxShown(datas->rateboxShown() + 1);
}

void RatingPopup::OnBackAction() {
    // Back counts as the "no" of the step on screen: never again on the first, another time on the
    // second.
    if (m_likeLayout && m_likeLayout->activeSelf()) Answer(engine::RatingAnswer::Negative);
    else if (rateLayoutShown()) Answer(engine::RatingAnswer::Neutral);
}

void RatingPopup::ShowRatingAlert() {
    if (::Quillo::UI::AUIManager* manager = UIManager()) manager->OpenPopup(this);
}

void RatingPopup::Answer(engine::RatingAnswer answer) {
    engine::RatingPrompt::Get().Answer(answer);
    // The answer ends the alert; the popup is not closable by the player otherwise.
    if (::Quillo::UI::AUIManager* manager = UIManager(); manager && manager->activePopup() == this) {
        manager->CloseActivePopup(true);
    } else {
        // When the manager has another popup active, or there is no manager, this popup closes
        // itself rather than that one.
        Close(0, false);
    }
}

}  // namespace Quillo::Scene::MainScene::UI
