#pragma once
// One chest of the chest room: holds coins or an item, idles with a gentle bob out of step with
// the others, and opens (lid thrown up, sparks, the reward popping out) when its key is spent.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/core/UnlockableContent.h"

namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace Quillo::UI {

class PushButton;
class UIParticleEffect;

class ChestBehaviour : public engine::Component {
public:
    enum class RewardType { NONE = 0, ITEM = 1, SOFTCURRENCY = 2 };

    // Authored.
    engine::Ref<PushButton> m_button;
    engine::Ref<engine::ui::Text> m_coinsText;
    engine::Ref<engine::ui::Image> m_skinImage;
    // The procedural stand-ins of the chest's animation states ("idle", "open_skin", "open_coins").
    engine::Ref<engine::ui::RectTransform> m_bodyRect;    // bobs while idle
    engine::Ref<engine::ui::RectTransform> m_lidRect;     // flies up on opening
    engine::Ref<engine::ui::RectTransform> m_rewardRect;  // coins or item, pops out on opening
    engine::Ref<UIParticleEffect> m_openPS;

    engine::Event<ChestBehaviour*> onClick;

    void Init(bool isBestReward, int coinsAmount);
    void Init(bool isBestReward, const UnlockableContent* skin);
    void CommonInit();
    void Reveal();
    void SetInteractable(bool interactable);

    RewardType rewardType() const { return m_rewardType; }
    const UnlockableContent* skin() const { return m_skin; }
    int coins() const { return m_coins; }
    bool isBestReward() const { return m_isBestReward; }
    bool isRevealed() const { return m_revealed; }
    // The animation state the chest last entered.
    const std::string& state() const { return m_state; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Play(const std::string& state, float normalizedTime);
    void KillTweens();
    void ReadRestingPose();

    RewardType m_rewardType = RewardType::NONE;
    bool m_revealed = false;
    bool m_isBestReward = false;
    const UnlockableContent* m_skin = nullptr;
    int m_coins = 0;
    std::string m_state;
    glm::vec2 m_lidRest{0.0f};
    bool m_restingPoseRead = false;
    engine::Tween m_idleTween, m_lidTween, m_lidSpin, m_rewardTween;
    engine::Subscription m_clickSubscription;
};

}  // namespace Quillo::UI
