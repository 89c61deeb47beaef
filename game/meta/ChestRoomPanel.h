#pragma once
// The chest room, opened after a win with three keys held: nine chests and a best-reward banner;
// each key opens one chest. One chest, placed at random, holds the best reward (an item while any
// is left, the configured one the first time; else the largest coin amount); the others hold coin
// amounts drawn without repetition. Once, three more keys may be taken for a video; then the room
// fades back to the main panel and the next level loads.
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/core/RewardedVideoEvent.h"
#include "game/core/UnlockableContent.h"
#include "game/ui/AUIPanel.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
namespace Quillo::UI {
class ChestBehaviour;
class ChestIntroKey;
class PushButton;
}  // namespace Quillo::UI

namespace Quillo::Scene::MainScene::UI {

class ChestRoomPanel : public ::Quillo::UI::AUIPanel {
public:
    enum class RewardType { NONE = 0, ITEM = 1, SOFTCURRENCY = 2 };
    static constexpr int kKeysPerRound = 3;
    // What a chest holds when the configured coin list is empty.
    static constexpr int kFallbackCoins = 50;

    // Authored.
    engine::Ref<engine::ui::CanvasGroup> m_introKeyCanvasGroup;
    std::vector<engine::Ref<::Quillo::UI::ChestIntroKey>> m_introKeyArray;
    engine::Ref<engine::ui::CanvasGroup> m_bestRewardCanvasGroup;
    engine::Ref<engine::ui::RectTransform> m_bestRewardRectTfm;
    engine::Ref<engine::ui::Image> m_bestRewardCheck;
    engine::Ref<engine::GameObject> m_coinsRewardHolder;
    engine::Ref<engine::ui::Text> m_coinsRewardText;
    engine::Ref<engine::GameObject> m_skinRewardHolder;
    engine::Ref<engine::ui::Image> m_skinRewardImage;
    engine::Ref<engine::ui::RectTransform> m_chestBannerRctTfm;
    std::vector<engine::Ref<::Quillo::UI::ChestBehaviour>> m_chestBehaviours;
    engine::Ref<engine::ui::CanvasGroup> m_keyContainerCanvasGroup;
    engine::Ref<engine::ui::RectTransform> m_keyContainerRectTfm;
    std::vector<engine::Ref<engine::ui::RectTransform>> m_keyRectTfmArray;
    engine::Ref<engine::ui::CanvasGroup> m_btnContainerCanvasGroup;
    engine::Ref<engine::ui::RectTransform> m_btnContainerRectTfm;
    engine::Ref<::Quillo::UI::PushButton> m_rewardedKeysButton;
    engine::Ref<::Quillo::UI::PushButton> m_noThanksBtn;

    void Init() {}
    bool OnBackAction() override { return false; }
    void ResetToHiddenValue() override;

    void ChestBehaviourClicked(::Quillo::UI::ChestBehaviour* chest);
    void OnRewardedKeysButtonClicked();
    void QuitPanel() { QuitPanel(0); }
    void QuitPanel(float delay);
    void OnKeyUsed(bool lastChestIsItem);
    void OnCloseItemPopUp() { OnKeyUsed(true); }
    void OnRewardedFinished(RewardedVideoEvent e);
    void SetChestInteractable(bool interactable);
    void UpdateKeysDisplay();
    void SetBtnVisible(bool visible, float delay);
    void SetKeysVisible(bool visible, float delay);
    void SetBestRewardVisible(bool visible, float delay);

    RewardType bestRewardType() const { return m_bestRewardType; }
    const UnlockableContent* winnable() const { return m_winnable; }
    int remainingKeys() const { return m_remainingKeys; }
    int usedKeys() const { return m_usedKeys; }
    int chestBiggestGemReward() const { return m_chestBiggestGemReward; }
    bool leaving() const { return m_leaving; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

protected:
    engine::Routine ShowPanelCR(float p_delay, bool p_instant) override;
    engine::Routine HidePanelCR(float p_delay, bool p_instant) override;

private:
    void InitChests();
    const UnlockableContent* BestItem() const;
    engine::Routine ChestRewardCR(::Quillo::UI::ChestBehaviour* chest);
    void Slide(engine::ui::CanvasGroup* group, engine::ui::RectTransform* rect, glm::vec2 rest, glm::vec2 hiddenOffset,
               bool visible, float delay, engine::Tween& fade, engine::Tween& move);

    RewardType m_bestRewardType = RewardType::NONE;
    const UnlockableContent* m_winnable = nullptr;
    int m_remainingKeys = kKeysPerRound;
    int m_usedKeys = 0;
    int m_chestBiggestGemReward = 0;
    bool m_leaving = false;
    glm::vec2 m_bannerSizeDelta{0.0f};
    glm::vec2 m_bestRewardAnchorPos{0.0f};
    glm::vec2 m_btnContainerPos{0.0f};
    glm::vec2 m_KeyContainerPos{0.0f};
    std::array<engine::Tween, 3> m_keyTweenerArray;
    engine::Tween m_introFade, m_bannerGrow, m_bestFade, m_bestMove, m_keysFade, m_keysMove, m_btnFade, m_btnMove;
    std::vector<engine::Subscription> m_subscriptions;
};

}  // namespace Quillo::Scene::MainScene::UI
