/*
 * Pays out a stored coin gain once, either as it is or doubled after a rewarded video. SetValue
 * arms the popup for a new gain; the plain collect and the video result then share
 * m_hasCollectCoins, so whichever comes first pays. Both payments go through ApplicationManager
 * and end by closing the manager's active popup.
 */
#include "game/meta/OfflineEarningPopup.h"

#include <limits>

#include "engine/ui/Text.h"
#include "game/core/ApplicationManager.h"
#include "game/presentation/FXManager.h"
#include "game/ui/AUIManager.h"
#include "game/helpers/MathHelper.h"
#include "game/ui/PushButton.h"

namespace Quillo::Scene::MainScene::UI {

void OfflineEarningPopup::Awake() {
    AClosablePopup::Awake();
    if (m_collectCoinsButton) subscriptions += m_collectCoinsButton->onClick.Subscribe([this] { OnCollectCoins(); });
    if (m_collectCoinsRewardButton) {
        subscriptions += m_collectCoinsRewardButton->onClick.Subscribe([this] { OnCollectRewardedClick(); });
    }
}

void OfflineEarningPopup::SetValue(std::uint64_t value) {
    // Both flags must be cleared for each new gain, or the payment of the last one would block
    // this one.
    m_hasCollectCoins = false;
    m_rewardedVideoRewarded = false;
    m_coinGain = value;
    if (m_coinGainText) m_coinGainText->SetText("$ " + Helpers::MathHelper::ConvertToEngineeringNotation(value, 3, 3));
    SetButtonsInteractable(true);
}

void OfflineEarningPopup::SetButtonsInteractable(bool interactable) {
    if (m_collectCoinsButton) m_collectCoinsButton->SetIsInteractable(interactable);
    if (m_collectCoinsRewardButton) m_collectCoinsRewardButton->SetIsInteractable(interactable);
}

void OfflineEarningPopup::ForceCloseActivePopup() {
    if (::Quillo::UI::AUIManager* manager = UIManager()) manager->CloseActivePopup(true);
}

void OfflineEarningPopup::OnCollectCoins() {
    if (m_hasCollectCoins) return;
    // Set before anything is paid or closed, so a repeated call stops at the check above.
    m_hasCollectCoins = true;
    SetButtonsInteractable(false);
    FXManager::LaunchVibration(engine::HapticTypes::MediumImpact);
    ApplicationManager::AddSoftCurrency(m_coinGain);
    ForceCloseActivePopup();
}

void OfflineEarningPopup::OnCollectVideoEnd(RewardedVideoEvent adEvent) {
    ::Quillo::UI::AUIManager* manager = UIManager();
    switch (adEvent) {
        case RewardedVideoEvent::Rewarded: {
            if (m_hasCollectCoins) return;  // paid already: a late result pays nothing more
            m_hasCollectCoins = true;
            m_rewardedVideoRewarded = true;
            onRewardedVideoShown.Raise();
            // Twice the gain, kept inside the balance's range.
            const std::uint64_t doubled =
                m_coinGain > std::numeric_limits<std::uint64_t>::max() / 2 ? std::numeric_limits<std::uint64_t>::max() : 2 * m_coinGain;
            // A gain of 1500 pays 3000; one above half the 64-bit maximum pays the maximum, where
            // plain doubling would wrap to a smaller number.
            ApplicationManager::AddSoftCurrency(doubled);
            ForceCloseActivePopup();
            if (manager) manager->CloseProcessingPopup();
            break;
        }
        case RewardedVideoEvent::Closed:
            // Closing after a reward needs nothing more, as the reward case has done the cleanup.
            // Closing without one is handled like a failure.
            if (m_rewardedVideoRewarded) break;
            [[fallthrough]];
        case RewardedVideoEvent::Failed:
            // The player may try again or take the plain amount, unless the gain was paid in the
            // meantime.
            if (!m_hasCollectCoins) SetButtonsInteractable(true);
            if (manager) manager->CloseProcessingPopup();
            break;
        case RewardedVideoEvent::Opened: break;
    }
}

}  // namespace Quillo::Scene::MainScene::UI
