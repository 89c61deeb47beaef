#pragma once
// One of the three bonus cards: face down and bouncing until picked, then flipped to the face of
// the reward it holds; the picked card zooms to the centre. After the first reward is taken the
// other cards each offer themselves for a rewarded video.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
namespace Quillo::UI {
class PushButton;
}

namespace Quillo {

class BonusCard : public engine::Component {
public:
    enum class ECardRewardType { ITEM = 0, SMALL_SOFT = 1, BIG_SOFT = 2 };

    static inline engine::Event<int> onClickAndRevealAction;
    static inline engine::Event<BonusCard*> onTryGetFreeRVAction;
    static inline engine::Event<> onCardZoomFinishedAction;

    // Authored.
    int m_btnIndex = 0;
    engine::Ref<UI::PushButton> m_mainCardPushBtn;
    std::vector<engine::Ref<engine::GameObject>> m_frontFaceGOArray;  // by ECardRewardType
    engine::Ref<engine::GameObject> m_backFaceGO;
    engine::Ref<engine::ui::Image> m_itemImg;
    std::vector<engine::Ref<engine::ui::Text>> m_gemValueTxtArray;  // on the small and big faces
    engine::Ref<engine::ui::RectTransform> m_cardParentRect;       // the card's home
    engine::Ref<UI::PushButton> m_AnotherCardFreeRVBtn;
    engine::Ref<engine::ui::RectTransform> m_AnotherCardFreeRVBtnRect;
    engine::Ref<engine::ui::RectTransform> m_cardTfm;  // the card that moves
    float m_zoomScale = 1.35f;

    ECardRewardType rewardType = ECardRewardType::SMALL_SOFT;
    int gemValue = 0;
    bool isClaimed = false;

    // The procedural stand-ins of the card's animation states ("loopBounce", "Bounce", "Flip", "Zoom").
    void SetLoopBounce(bool on);
    bool loopBounce() const { return m_loopBounce; }
    void QuickBounce();
    void SetItemIcon(engine::ui::SpritePtr sprite);
    void SimpleFlipCard();
    void FlipAndGetCard();
    void ZoomAlreadyFlippedCard();
    void ShowRVBtn();
    void HideRVBtn();
    void OnClickToReveal();
    void OnClickGetFreeRV();
    void OnZoomFinishedAE();
    void ResetCard();
    bool isFaceUp() const { return m_faceUp; }

    void Awake() override;
    void OnEnable() override { ResetCard(); }
    void OnDestroy() override;

private:
    void ShowFace();
    void Flip(bool zoom);
    void Zoom();
    void ReadRestingPose();

    glm::vec2 m_RVBtnPos{0.0f};
    bool m_restingPoseRead = false;
    bool m_loopBounce = false;
    bool m_faceUp = false;
    engine::Tween m_rvBtnTween, m_bounceTween, m_quickTween, m_flipTween, m_zoomTween;
    std::vector<engine::Subscription> m_subscriptions;
};

}  // namespace Quillo
