#pragma once
// The screen of a won level: the level caption, the coins earned counting up, one step of the
// item-unlock gauge, then the collect buttons (plain, multiply by the sweeping cursor, a free
// multiply once, VIP x5, and a no-thanks that appears after a while). The pressed button pays the
// level's coins once, through the application manager, and the next screen opens: the chest room
// with three keys, else the bonus cards when enabled, else the main panel and the next level.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/RewardedVideoEvent.h"
#include "game/core/UnlockableContent.h"
#include "game/ui/AUIPanel.h"

class RewardGaugeMultiplier;

namespace engine::ui {
class CanvasGroup;
class Text;
}  // namespace engine::ui
namespace Quillo {
class CurrencyCounter;
class ItemUnlockGauge;
class MoveAndFadeRectTransform;
}  // namespace Quillo
namespace Quillo::UI {
class PushButton;
class UIParticleEffect;
}  // namespace Quillo::UI

namespace Quillo::Scene::MainScene::UI {

class WinPanel : public ::Quillo::UI::AUIPanel {
public:
    enum class NextScreen { ChestRoom, BonusCards, MainPanel };
    // Which screen follows a payout: three keys open the chest room whatever else holds; the bonus
    // cards follow when enabled, after a multiplied payout only when not restricted to plain ones.
    static NextScreen ChooseNextScreen(int keyCount, bool enableBonusCardPanel, bool bonusCardAppearOnlyAfterSimpleCollect,
                                       bool hasCollectedRVReward);

    // Authored.
    engine::Ref<::Quillo::UI::UIParticleEffect> m_burstPS;
    engine::Ref<engine::ui::Text> m_levelText;
    std::vector<engine::Ref<MoveAndFadeRectTransform>> m_otherContainerDisplayArray;
    float m_otherContainerDisplayShowDelay = 0.5f;
    float m_otherContainerDisplayFrq = 0.15f;
    std::vector<engine::Ref<CurrencyCounter>> m_counterDisplayArray;
    float m_counterDisplayShowDelay = 0.5f;
    float m_counterDisplayFrq = 0.15f;
    bool m_currencyGainCounterUseTweenInAdditionToAnimatorShow = false;
    engine::Ref<CurrencyCounter> m_currencyGainCounterDisplay;
    float m_currencyGainCounterShowDelay = 0.5f;
    bool m_itemGaugeUseTweenInAdditionToAnimatorShow = true;
    engine::Ref<MoveAndFadeRectTransform> m_itemUnlockGaugeMoveAndFade;
    engine::Ref<ItemUnlockGauge> m_itemUnlockManager;
    float m_itemGaugeShowDelay = 2;
    float m_itemGaugeUpdateDelay = 2;
    bool m_itemGaugeHideOnFinish = true;
    float m_btnContainerShowDelay = 1.5f;
    engine::Ref<MoveAndFadeRectTransform> m_btnContainerMove;
    bool m_showSimpleCollectOnly = false;
    engine::Ref<::Quillo::UI::PushButton> m_normalCollectBtn;
    engine::Ref<::Quillo::UI::PushButton> m_RVMultiplyCollectBtn;
    engine::Ref<::Quillo::UI::PushButton> m_FakeRVMultiplyCollectBtn;
    engine::Ref<RewardGaugeMultiplier> m_RVMultiplierManager;
    std::vector<engine::Ref<engine::ui::CanvasGroup>> m_RVMultiplierInnerBlackVeilArray;
    engine::Ref<::Quillo::UI::PushButton> m_VIPCollectBtn;
    engine::Ref<::Quillo::UI::PushButton> m_noThanksBtn;

    void Init();
    void ResetToHiddenValue() override;
    bool OnBackAction() override { return false; }
    void OpenNextPanel();

    void OnClickCollect();
    void OnClickRVMultiplyCollect();
    void OnClickFakeRVMultiplyCollect();
    void OnClickVIPCollect();
    void OnClickNoThanks();
    void OnRVMultiplyInteractableChange(bool value);
    void OnRVMultiplyIndexUpdate();
    void OnUnlockGaugeFinished(bool p_completed);
    void OnCollectRV(RewardedVideoEvent e);

    int collectedCurrency() const { return m_collectedCurrency; }
    bool hasCollectedRVReward() const { return m_hasCollectedRVReward; }
    const UnlockableContent* currentGaugeUnlockableReward() const { return m_currentGaugeUnlockableReward; }
    // True from the first payout of this win until the next Init.
    bool paid() const { return m_paid; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

protected:
    engine::Routine ShowPanelCR(float p_delay, bool p_instant) override;
    engine::Routine HidePanelCR(float p_delay, bool p_instant) override;

private:
    void SetCorrectBtns();
    bool FreeMultiplyOnOffer() const;
    engine::Routine ShowBtnRoutine();
    void StartShowBtnRoutine();
    void MultiplyPayout(::Quillo::UI::PushButton* btn);
    void Pay(std::uint64_t amount, int multiplier);
    engine::Routine CollectRoutine(std::uint64_t coin, int multiplier, ::Quillo::UI::PushButton* btn);
    engine::Routine NoThanksCollectCR(std::uint64_t coin);

    const UnlockableContent* m_currentGaugeUnlockableReward = nullptr;
    int m_collectedCurrency = 0;
    bool m_hasCollectedRVReward = false;
    bool m_showChestRoomPanelOnHide = false;
    bool m_showBonusCardPanelOnHide = false;
    bool m_paid = false;
    float m_noThanksDelayLeft = -1;  // counting down (while clicks are allowed) to the no-thanks button
    float m_defaultCounterGainTimer = 1.5f;
    engine::RoutineHandle m_btnRoutine;
    engine::RoutineHandle m_payRoutine;
    std::vector<engine::Subscription> m_subscriptions;
};

}  // namespace Quillo::Scene::MainScene::UI
