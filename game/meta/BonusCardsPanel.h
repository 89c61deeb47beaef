#pragma once
// The bonus cards, after a win when the chest room is not due: three face-down cards. The player
// picks one; only then are the rewards drawn (an item or a big amount, a big amount, a small
// amount), with configured odds for what lands on the picked card. The others flip, the picked one
// zooms to the centre and is taken with the get button. With ads, each other card then offers
// itself for a video; continue leaves for the main panel and the next level.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tween.h"
#include "game/core/RewardedVideoEvent.h"
#include "game/core/UnlockableContent.h"
#include "game/meta/BonusCard.h"
#include "game/ui/AUIPanel.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
namespace Quillo::UI {
class PushButton;
class UIParticleEffect;
}  // namespace Quillo::UI

namespace Quillo::Scene::MainScene::UI {

class BonusCardsPanel : public ::Quillo::UI::AUIPanel {
public:
    using RewardType = BonusCard::ECardRewardType;
    // The reward types of the three cards for a pick, from the two draws: r1 against the item rate,
    // and (when r1 misses) r2 against the big-amount rate; `other` chooses which of the two
    // remaining cards takes the second type. Without an item left, ITEM becomes BIG_SOFT.
    static std::vector<RewardType> DrawTypes(int picked, float r1, float r2, int other, float itemDropRate,
                                             float bigDropRate, bool itemAvailable);

    // Authored.
    engine::Ref<engine::ui::RectTransform> m_bannerMaskRectTfm;
    std::vector<engine::Ref<BonusCard>> m_bonusCardArray;
    engine::Ref<engine::ui::RectTransform> m_zoomedCardParent;
    engine::Ref<engine::ui::Image> m_zoomModal;
    std::vector<engine::Ref<::Quillo::UI::UIParticleEffect>> m_revealPSArray;  // by reward type
    engine::Ref<::Quillo::UI::UIParticleEffect> m_claimPS;
    engine::Ref<engine::ui::CanvasGroup> m_zoomBtnCanvasGroup;
    engine::Ref<engine::ui::RectTransform> m_zoomBtnContainerRect;
    engine::Ref<::Quillo::UI::PushButton> m_autoEquipBtn;
    engine::Ref<engine::GameObject> m_autoEquipTickGO;
    engine::Ref<::Quillo::UI::PushButton> m_getBtn;
    engine::Ref<::Quillo::UI::PushButton> m_continueBtn;
    engine::Ref<engine::ui::Text> m_continueBtnText;

    void Init() {}
    void OnShowFinished() override {}
    void ShowInterstitial() {}
    bool OnBackAction() override { return false; }

    void OnFirstChoiceRevealed(int p);
    void SetCardsValue(int p);
    void OnClickGetBtn();
    void OnClickAutoEquip();
    void OnClickGetFreeRV(BonusCard* card);
    void ZoomOnOtherCard();
    void OnClickContinueBtn();
    void OnFadeInComplete();
    void PlayRevealPS();
    void PlayGetPS();
    void DisableZoomBtns();
    void DisableZoomModal();
    void onCardZoomFinishedAction();
    void GetFreeRV(RewardedVideoEvent e);

    BonusCard* currentCardSelected() const { return m_currentCardSelected.get(); }
    const UnlockableContent* currentItemReward() const { return m_currentItemReward; }
    bool drawn() const { return m_drawn; }
    bool autoEquip() const;
    bool leaving() const { return m_leaving; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

protected:
    engine::Routine ShowPanelCR(float p_delay, bool p_instant) override;
    engine::Routine HidePanelCR(float p_delay, bool p_instant) override;

private:
    void ResetPanel();
    void Fill(BonusCard& card, RewardType type);
    void ZoomModalOn();
    void MoveToZoom(BonusCard& card);
    engine::Routine LoopCardCR();
    engine::Routine RevealCardCR(int p);
    engine::Routine GetCR();
    void Leave();

    engine::Ref<BonusCard> m_currentCardSelected;
    const UnlockableContent* m_currentItemReward = nullptr;
    engine::Tween m_zoomBtnMoveTween, m_zoomBtnFadeTween, m_zoomModalFadeTween, m_cardMoveTween, m_textColorTween, m_maskTween;
    engine::Color m_zoomModalColor{0, 0, 0, 0.7f};
    engine::Color m_zoomModalClearColor{0, 0, 0, 0};
    glm::vec2 m_btnGroupPos{0.0f};
    glm::vec2 m_maskSizeDelta{0.0f};
    engine::Color m_tempTextColor{1.0f};
    bool m_drawn = false;
    bool m_continueShown = false;
    bool m_leaving = false;
    std::vector<engine::Subscription> m_subscriptions;
};

}  // namespace Quillo::Scene::MainScene::UI
