#pragma once
// The coins earned while away: collect them, or twice as many for a rewarded video. It cannot be
// dismissed without collecting, and it pays once.
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/RewardedVideoEvent.h"
#include "game/ui/AClosablePopup.h"

namespace engine::ui {
class Text;
}

namespace Quillo::Scene::MainScene::UI {

class OfflineEarningPopup : public ::Quillo::UI::AClosablePopup {
public:
    // Its rewarded video paid out (the main scene manager remembers a video was shown).
    static inline engine::OwnedEvent<OfflineEarningPopup> onRewardedVideoShown;

    // Authored.
    engine::Ref<engine::ui::Text> m_coinGainText;
    engine::Ref<::Quillo::UI::PushButton> m_collectCoinsButton;
    engine::Ref<::Quillo::UI::PushButton> m_collectCoinsRewardButton;

    std::uint64_t coinGain() const { return m_coinGain; }
    bool hasCollectCoins() const { return m_hasCollectCoins; }

    void Awake() override;
    bool IsClosable() const override { return false; }

    void SetValue(std::uint64_t value);
    void OnCollectCoins();
    // The rewarded video belongs to an ad provider, which this build has not: nothing plays.
    void OnCollectRewardedClick() {}
    // The ad provider's result for the doubled collect.
    void OnCollectVideoEnd(RewardedVideoEvent adEvent);

private:
    void SetButtonsInteractable(bool interactable);
    void ForceCloseActivePopup();

    std::uint64_t m_coinGain = 0;
    bool m_rewardedVideoRewarded = false;
    bool m_hasCollectCoins = false;
};

}  // namespace Quillo::Scene::MainScene::UI
