/*
 * Holds a chest's content, coins or an item, and animates its idle and open states with tweens. An
 * Init overload stores the content and enters idle through CommonInit; Reveal locks the button and
 * plays the opening that matches the reward. State changes go through Play, which first kills
 * running tweens and restores the resting pose, so an opened chest can be dealt again. A press is
 * only passed on through onClick: opening is left to whoever calls Reveal.
 */
#include "game/meta/ChestBehaviour.h"

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "game/ui/PushButton.h"
#include "game/ui/UIParticleEffect.h"
#include "game/helpers/UITweens.h"

namespace Quillo::UI {

namespace {
// Seconds for a full bob, there and back; each leg of the tween takes half, 0.8 seconds.
constexpr float kIdlePeriod = 1.6f;
}

void ChestBehaviour::ReadRestingPose() {
    // Read once, before anything moves the lid: the room deals its chests before they wake.
    if (m_restingPoseRead || !m_lidRect) return;
    m_lidRest = m_lidRect->anchoredPosition();
    m_restingPoseRead = true;
}

void ChestBehaviour::Awake() { ReadRestingPose(); }

void ChestBehaviour::Start() {
    if (m_button) m_clickSubscription = m_button->onClick.Subscribe([this] { onClick.Raise(this); });
}

void ChestBehaviour::OnDestroy() { m_clickSubscription = {}; }

void ChestBehaviour::Init(bool isBestReward, int coinsAmount) {
    m_isBestReward = isBestReward;
    m_coins = coinsAmount;
    // The content of the other kind is cleared in both overloads, so a chest dealt again does not
    // keep its previous reward.
    m_skin = nullptr;
    m_rewardType = RewardType::SOFTCURRENCY;
    if (m_coinsText) m_coinsText->SetText(std::to_string(coinsAmount));
    CommonInit();
}

void ChestBehaviour::Init(bool isBestReward, const UnlockableContent* skin) {
    m_isBestReward = isBestReward;
    m_skin = skin;
    m_coins = 0;
    m_rewardType = RewardType::ITEM;
    if (m_skinImage && skin) {
        auto& sprites = engine::ui::SpriteLibrary::Instance();
        m_skinImage->SetSprite(sprites.Has(skin->icon) ? sprites.Get(skin->icon) : sprites.Get("star"));
    }
    CommonInit();
}

void ChestBehaviour::CommonInit() {
    SetInteractable(true);
    m_revealed = false;
    // The random value from 0 to 1 sets where in the bob this chest starts.
    Play("idle", engine::CosmeticRandom().Range(0.0f, 1.0f));
}

void ChestBehaviour::SetInteractable(bool interactable) {
    if (m_button) m_button->SetIsInteractable(interactable);
}

void ChestBehaviour::Reveal() {
    m_revealed = true;
    SetInteractable(false);
    Play(m_rewardType == RewardType::ITEM ? "open_skin" : "open_coins", 0);
}

void ChestBehaviour::KillTweens() {
    for (engine::Tween* t : {&m_idleTween, &m_lidTween, &m_lidSpin, &m_rewardTween}) t->Kill();
}

void ChestBehaviour::Play(const std::string& state, float normalizedTime) {
    ReadRestingPose();
    m_state = state;
    // Must come before the pose is restored, or an old tween would move the parts again.
    KillTweens();
    const bool idle = state == "idle";
    if (m_bodyRect) m_bodyRect->transform()->SetLocalScale(glm::vec3(1.0f));
    if (m_lidRect) {
        m_lidRect->SetAnchoredPosition(m_lidRest);
        m_lidRect->transform()->SetLocalEulerAngles(glm::vec3(0.0f));
        m_lidRect->gameObject()->SetActive(true);
    }
    if (m_rewardRect) {
        m_rewardRect->gameObject()->SetActive(!idle);
        // On opening, the reward starts at scale 0 so that the tween below can pop it out.
        m_rewardRect->transform()->SetLocalScale(glm::vec3(idle ? 1.0f : 0.0f));
    }
    if (m_coinsText) m_coinsText->gameObject()->SetActive(state == "open_coins");
    if (m_skinImage) m_skinImage->gameObject()->SetActive(state == "open_skin");
    if (idle) {
        if (m_bodyRect) {
            m_idleTween = engine::Tweens::DOScale(m_bodyRect->transform(), glm::vec3(1.04f, 0.96f, 1.0f), kIdlePeriod * 0.5f)
                              .SetEase(engine::Ease::InOutSine)
                              .SetLoops(-1, engine::LoopType::Yoyo);
            // Turns the fraction into seconds: 0.25 gives 0.4, halfway through the first leg. The
            // opening states do not use normalizedTime.
            m_idleTween.Goto(normalizedTime * kIdlePeriod, true);
        }
        return;
    }
    if (m_lidRect) {
        m_lidTween = UI::UITweens::DOAnchorPos(m_lidRect.get(), m_lidRest + glm::vec2(0, 120), 0.35f).SetEase(engine::Ease::OutQuad);
        m_lidSpin = engine::Tweens::DOLocalRotate(m_lidRect->transform(), {0, 0, 25}, 0.35f).SetEase(engine::Ease::OutQuad);
    }
    if (m_rewardRect) {
        m_rewardTween =
            engine::Tweens::DOScale(m_rewardRect->transform(), 1.0f, 0.45f).SetEase(engine::Ease::OutBack).SetDelay(0.15f);
    }
    if (m_openPS) {
        m_openPS->Stop(true);
        m_openPS->Play();
    }
}

}  // namespace Quillo::UI
