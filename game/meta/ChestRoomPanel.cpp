/*
 * Runs the chest room from set-up to exit. OnEnable restores the key count, deals rewards to the
 * chests and hides the layout; ShowPanelCR then plays the intro and opens clicks. A click goes
 * through ChestBehaviourClicked to ChestRewardCR, which hands out the reward and calls OnKeyUsed,
 * where the next click, the offer of more keys or QuitPanel is chosen. CanClick gates both the
 * chests and the extra-keys button. Awake has to record the authored layout before anything is
 * hidden, because the show tweens return to it.
 */
#include "game/meta/ChestRoomPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameAssets.h"
#include "game/core/GameConfig.h"
#include "game/core/GameDatas.h"
#include "game/core/RewardLog.h"
#include "game/meta/ChestBehaviour.h"
#include "game/meta/ChestIntroKey.h"
#include "game/meta/ItemUnlockPopup.h"
#include "game/ui/HomeTransition.h"
#include "game/ui/AUIManager.h"
#include "game/ui/PushButton.h"
#include "game/helpers/UITweens.h"

namespace Quillo::Scene::MainScene::UI {

using ::Quillo::UI::ChestBehaviour;
namespace UITweens = ::Quillo::UI::UITweens;

namespace {

// Offsets added to the authored rest position to get the hidden one: keys resting at (0, 40) hide
// at (0, -110).
constexpr glm::vec2 kBestRewardHidden{0, 150};
constexpr glm::vec2 kKeysHidden{0, -150};
constexpr glm::vec2 kBtnHidden{0, -150};

// Falls back to a default-constructed config, so callers can read settings without a null check.
// The fallback is static because a reference to it is returned.
const GameConfig& Config() {
    static const GameConfig fallback;
    const GameConfig* c = ApplicationManager::config();
    return c ? *c : fallback;
}

// Null content is tested before its icon is read; null content and an icon the library lacks both
// end in the "star" sprite.
engine::ui::SpritePtr IconOf(const UnlockableContent* content) {
    auto& sprites = engine::ui::SpriteLibrary::Instance();
    return content && sprites.Has(content->icon) ? sprites.Get(content->icon) : sprites.Get("star");
}

}  // namespace

void ChestRoomPanel::Awake() {
    // The search starts from 0, so {10, 40, 25} gives 40 and an empty list leaves 0, which
    // InitChests replaces with kFallbackCoins.
    for (int v : Config().ui.chestSmallCoinsGainArray) m_chestBiggestGemReward = std::max(m_chestBiggestGemReward, v);
    // These must be read before ResetToHiddenValue first runs; read afterwards, the hidden size
    // and positions would become the ones the show tweens aim for.
    if (m_chestBannerRctTfm) m_bannerSizeDelta = m_chestBannerRctTfm->sizeDelta();
    if (m_bestRewardRectTfm) m_bestRewardAnchorPos = m_bestRewardRectTfm->anchoredPosition();
    if (m_btnContainerRectTfm) m_btnContainerPos = m_btnContainerRectTfm->anchoredPosition();
    if (m_keyContainerRectTfm) m_KeyContainerPos = m_keyContainerRectTfm->anchoredPosition();
    for (auto& chest : m_chestBehaviours) {
        // The callbacks capture this, so their subscriptions are kept in m_subscriptions and
        // dropped in OnDestroy.
        if (chest) m_subscriptions.push_back(chest->onClick.Subscribe([this](ChestBehaviour* c) { ChestBehaviourClicked(c); }));
    }
    if (m_rewardedKeysButton) {
        m_subscriptions.push_back(m_rewardedKeysButton->onClick.Subscribe([this] { OnRewardedKeysButtonClicked(); }));
    }
    if (m_noThanksBtn) m_subscriptions.push_back(m_noThanksBtn->onClick.Subscribe([this] { QuitPanel(); }));
    AUIPanel::Awake();
}

void ChestRoomPanel::OnDestroy() { m_subscriptions.clear(); }

// Each enabling starts a new round with newly dealt chests. Clicks stay closed here until
// ShowPanelCR has finished the key intro.
void ChestRoomPanel::OnEnable() {
    m_remainingKeys = kKeysPerRound;
    m_usedKeys = 0;
    m_leaving = false;
    if (m_bestRewardCheck) m_bestRewardCheck->gameObject()->SetActive(false);
    InitChests();
    ResetToHiddenValue();
    SetCanClick(false);
}

// Picks the item for the best chest; null means no item is left and the best reward is coins. The
// configured first item is used while neither index is -1 and haveGotFirstChestSkin() is false,
// otherwise a random remaining one.
const UnlockableContent* ChestRoomPanel::BestItem() const {
    const GameDatas* datas = gameData();
    if (!datas || !datas->HasRandomUnlockableContentRemaining()) return nullptr;
    const GameConfig::UISettings& ui = Config().ui;
    if (ui.firstChestItemTypeIndex == -1 || ui.firstChestItemIndex == -1 || datas->haveGotFirstChestSkin()) {
        return datas->SelectRandomUnlockableContent().content;
    }
    const GameAssets* assets = gameAssets();
    const auto types = assets ? assets->unlockableContentInfoArray.size() : 0;
    // The order of these tests matters: the type index is proven valid before it is used to look
    // up the second array's size. Without assets, types is 0, so a type index of 0 already meets 0
    // >= 0 and the null pointer is not followed.
    if (ui.firstChestItemTypeIndex < 0 || static_cast<std::size_t>(ui.firstChestItemTypeIndex) >= types ||
        ui.firstChestItemIndex < 0 ||
        static_cast<std::size_t>(ui.firstChestItemIndex) >=
            assets->unlockableContentInfoArray[static_cast<std::size_t>(ui.firstChestItemTypeIndex)].unlockableContentArray.size()) {
        engine::Log::Error("ChestRoomPanel - the first chest item (" + std::to_string(ui.firstChestItemTypeIndex) + ", " +
                           std::to_string(ui.firstChestItemIndex) + ") is not in the catalogue: a random item instead");
        return datas->SelectRandomUnlockableContent().content;
    }
    return &assets->unlockableContentInfoArray[static_cast<std::size_t>(ui.firstChestItemTypeIndex)]
                .unlockableContentArray[static_cast<std::size_t>(ui.firstChestItemIndex)];
}

// Deals one best reward and fills the other chests with coins. The banner is set from the same
// m_winnable and best values that go into the best chest, so what it promises matches what that
// chest holds.
void ChestRoomPanel::InitChests() {
    m_winnable = BestItem();
    m_bestRewardType = m_winnable ? RewardType::ITEM : RewardType::SOFTCURRENCY;
    if (m_skinRewardHolder) m_skinRewardHolder->SetActive(m_winnable != nullptr);
    if (m_coinsRewardHolder) m_coinsRewardHolder->SetActive(m_winnable == nullptr);
    if (m_winnable && m_skinRewardImage) m_skinRewardImage->SetSprite(IconOf(m_winnable));
    const int best = m_chestBiggestGemReward > 0 ? m_chestBiggestGemReward : kFallbackCoins;
    if (!m_winnable && m_coinsRewardText) m_coinsRewardText->SetText(std::to_string(best));

    const int chestCount = static_cast<int>(m_chestBehaviours.size());
    const int bestIndex = engine::Random::Range(0, chestCount);
    const std::vector<int>& list = Config().ui.chestSmallCoinsGainArray;
    // Drawing from a copy lets amounts be removed as they are dealt while the configured list
    // stays whole for refills.
    std::vector<int> pool = list;
    bool reported = false;
    for (int i = 0; i < chestCount; ++i) {
        ChestBehaviour* chest = m_chestBehaviours[static_cast<std::size_t>(i)].get();
        if (!chest) continue;
        if (i == bestIndex) {
            if (m_winnable) {
                chest->Init(true, m_winnable);
            } else {
                chest->Init(true, best);
            }
            continue;
        }
        if (pool.empty()) {
            // Too short a list: amounts repeat (or, with none at all, every chest holds the fallback).
            if (!reported) {
                engine::Log::Error("ChestRoomPanel - chestSmallCoinsGainArray holds " + std::to_string(list.size()) +
                                   " amounts for " + std::to_string(std::max(0, chestCount - 1)) + " chests");
                reported = true;
            }
            // With two amounts and eight ordinary chests, the pool is refilled three times, after
            // the second, fourth and sixth draws; the error above is logged on the first refill
            // alone.
            pool = list.empty() ? std::vector<int>{kFallbackCoins} : list;
        }
        // The result is used directly as an index, so this relies on Range excluding its upper
        // bound.
        const auto pick = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(pool.size())));
        chest->Init(false, pool[pick]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
    }
}

void ChestRoomPanel::ResetToHiddenValue() {
    for (auto& key : m_introKeyArray) {
        if (key) key->ResetAll();
    }
    if (m_introKeyCanvasGroup) m_introKeyCanvasGroup->SetAlpha(1);
    // Just the height is zeroed; ShowPanelCR grows the banner back to the stored size.
    if (m_chestBannerRctTfm) m_chestBannerRctTfm->SetSizeDelta({m_bannerSizeDelta.x, 0});
    // A tween left over from an earlier showing would go on moving values away from the hidden
    // state set below.
    for (engine::Tween* t : {&m_introFade, &m_bannerGrow, &m_bestFade, &m_bestMove, &m_keysFade, &m_keysMove, &m_btnFade, &m_btnMove}) {
        t->Kill();
    }
    if (m_bestRewardCanvasGroup) m_bestRewardCanvasGroup->SetAlpha(0);
    if (m_bestRewardRectTfm) m_bestRewardRectTfm->SetAnchoredPosition(m_bestRewardAnchorPos + kBestRewardHidden);
    if (m_keyContainerCanvasGroup) m_keyContainerCanvasGroup->SetAlpha(0);
    if (m_keyContainerRectTfm) m_keyContainerRectTfm->SetAnchoredPosition(m_KeyContainerPos + kKeysHidden);
    for (std::size_t i = 0; i < m_keyRectTfmArray.size(); ++i) {
        // The tween array has a fixed size of three while the key list is authored, so a longer
        // list needs this bound.
        if (i < m_keyTweenerArray.size()) m_keyTweenerArray[i].Kill();
        if (m_keyRectTfmArray[i]) m_keyRectTfmArray[i]->transform()->SetLocalScale(glm::vec3(1.0f));
    }
    if (m_btnContainerCanvasGroup) {
        m_btnContainerCanvasGroup->SetAlpha(0);
        // Alpha hides the buttons but is separate from input, so interaction is switched off too;
        // SetBtnVisible turns it on again.
        m_btnContainerCanvasGroup->SetInteractable(false);
    }
    if (m_btnContainerRectTfm) m_btnContainerRectTfm->SetAnchoredPosition(m_btnContainerPos + kBtnHidden);
}

engine::Routine ChestRoomPanel::ShowPanelCR(float p_delay, bool p_instant) {
    (void)p_instant;
    if (p_delay != 0) co_await engine::WaitForSeconds(p_delay);
    co_await engine::NextFrame();
    for (std::size_t i = 0; i < m_introKeyArray.size(); ++i) {
        if (m_introKeyArray[i]) m_introKeyArray[i]->Show();
        // The pause falls between keys, not after the last. Three keys appear at 0, 0.3 and 0.6 s,
        // and the one-second wait below lets the last finish growing, so the room opens at about
        // 1.6 s.
        if (i + 1 < m_introKeyArray.size()) co_await engine::WaitForSeconds(0.3f);
    }
    co_await engine::WaitForSeconds(1.0f);
    // The intro keys linger for half a second and then fade, while the banner starts growing at
    // once. Clicks open below without waiting for either tween.
    if (m_introKeyCanvasGroup) m_introFade = UITweens::DOFade(m_introKeyCanvasGroup.get(), 0.0f, 1.0f).SetDelay(0.5f);
    if (m_chestBannerRctTfm) {
        m_bannerGrow = UITweens::DOSizeDelta(m_chestBannerRctTfm.get(), m_bannerSizeDelta, 1.0f).SetEase(engine::Ease::OutQuad);
    }
    SetChestInteractable(true);
    SetBestRewardVisible(true, 0);
    SetKeysVisible(true, 0);
    SetCanClick(true);
}

engine::Routine ChestRoomPanel::HidePanelCR(float p_delay, bool p_instant) {
    SetCanClick(false);
    if (!p_instant) co_await engine::WaitForSeconds(p_delay);
    OnHideFinished();
}

// Revealed chests are forced off whatever the argument, so a second set of keys cannot make opened
// chests clickable again.
void ChestRoomPanel::SetChestInteractable(bool interactable) {
    for (auto& chest : m_chestBehaviours) {
        if (chest && !chest->isRevealed()) chest->SetInteractable(interactable);
        if (chest && chest->isRevealed()) chest->SetInteractable(false);
    }
}

void ChestRoomPanel::Slide(engine::ui::CanvasGroup* group, engine::ui::RectTransform* rect, glm::vec2 rest,
                           glm::vec2 hiddenOffset, bool visible, float delay, engine::Tween& fade, engine::Tween& move) {
    // A show may interrupt a hide, or the reverse; both old tweens must go or two would drive the
    // same alpha and position. The new ones carry on from the current values.
    fade.Kill();
    move.Kill();
    if (group) fade = UITweens::DOFade(group, visible ? 1.0f : 0.0f, 0.5f).SetDelay(delay);
    if (rect) {
        move = UITweens::DOAnchorPos(rect, visible ? rest : rest + hiddenOffset, 0.5f).SetEase(engine::Ease::OutBack).SetDelay(delay);
    }
}

void ChestRoomPanel::SetBtnVisible(bool visible, float delay) {
    // Input switches immediately, ahead of the delay and the half-second fade, so buttons on their
    // way out no longer respond.
    if (m_btnContainerCanvasGroup) m_btnContainerCanvasGroup->SetInteractable(visible);
    Slide(m_btnContainerCanvasGroup.get(), m_btnContainerRectTfm.get(), m_btnContainerPos, kBtnHidden, visible, delay, m_btnFade,
          m_btnMove);
}

void ChestRoomPanel::SetKeysVisible(bool visible, float delay) {
    Slide(m_keyContainerCanvasGroup.get(), m_keyContainerRectTfm.get(), m_KeyContainerPos, kKeysHidden, visible, delay,
          m_keysFade, m_keysMove);
}

void ChestRoomPanel::SetBestRewardVisible(bool visible, float delay) {
    Slide(m_bestRewardCanvasGroup.get(), m_bestRewardRectTfm.get(), m_bestRewardAnchorPos, kBestRewardHidden, visible, delay,
          m_bestFade, m_bestMove);
}

void ChestRoomPanel::UpdateKeysDisplay() {
    for (std::size_t i = 0; i < m_keyRectTfmArray.size() && i < m_keyTweenerArray.size(); ++i) {
        engine::ui::RectTransform* key = m_keyRectTfmArray[i].get();
        if (!key) continue;
        m_keyTweenerArray[i].Kill();
        // Keys vanish from the end of the row: with two left, indexes 0 and 1 go to scale 1 and
        // index 2 goes to 0.
        const float to = static_cast<int>(i) < m_remainingKeys ? 1.0f : 0.0f;
        m_keyTweenerArray[i] = engine::Tweens::DOScale(key->transform(), to, 0.5f).SetEase(engine::Ease::Linear);
    }
}

void ChestRoomPanel::ChestBehaviourClicked(ChestBehaviour* chest) {
    if (!chest || !CanClick() || m_remainingKeys <= 0 || chest->isRevealed()) return;
    // The counters change before the coroutine starts because OnKeyUsed, which it calls, decides
    // from them whether the round goes on.
    --m_remainingKeys;
    ++m_usedKeys;
    UpdateKeysDisplay();
    chest->Reveal();
    if (chest->isBestReward() && m_bestRewardCheck) m_bestRewardCheck->gameObject()->SetActive(true);
    StartCoroutine(ChestRewardCR(chest));
}

engine::Routine ChestRoomPanel::ChestRewardCR(ChestBehaviour* chest) {
    SetCanClick(false);
    engine::Ref<ChestBehaviour> held(chest);
    if (chest->rewardType() != ChestBehaviour::RewardType::ITEM) {
        const int coins = chest->coins();
        // For coins the room moves on first and the payment follows half a second later, so with
        // keys left another chest can be clicked in the meantime.
        OnKeyUsed(false);
        co_await engine::WaitForSeconds(0.5f);
        // Clamped before the cast, since a negative amount would wrap to a huge unsigned one.
        RewardLog::Pay(RewardLog::Source::Chest, static_cast<std::uint64_t>(std::max(0, coins)));
        co_return;
    }
    const UnlockableContent* item = chest->skin();
    // Clicks stay closed through this wait and while the popup is up; OnKeyUsed opens them again
    // once onClosed is raised.
    co_await engine::WaitForSeconds(1.2f);
    ::Quillo::UI::AUIManager* manager = UIManager();
    auto* popup = manager ? manager->OpenPopup<ItemUnlockPopup>(0, false) : nullptr;
    if (!popup) {
        // No popup to claim through: the find is still the player's.
        if (GameDatas* datas = gameData(); datas && item && datas->UnlockContent(item)) {
            RewardLog::RecordItem(RewardLog::Source::Chest, item, datas->GetContentIndex(item));
        }
        OnKeyUsed(true);
        co_return;
    }
    // The last argument turns the video claim off, so the popup shows its simple claim button.
    popup->Init(ClaimType::Shop, item, manager, false, true);
    engine::Ref<ChestRoomPanel> self(this);
    popup->onClosed += [self] {
        if (self) self->OnCloseItemPopUp();
    };
}

void ChestRoomPanel::OnKeyUsed(bool lastChestIsItem) {
    // The saved key count is cleared from the first chest on. The keys still usable in this room
    // are in m_remainingKeys, so the round is not affected.
    if (GameDatas* datas = gameData()) datas->SetKeyCount(0);
    if (m_remainingKeys > 0) {
        if (m_keyContainerCanvasGroup && m_keyContainerCanvasGroup->alpha() <= 0.0f) SetKeysVisible(true, 0);
        SetCanClick(true);
        return;
    }
    SetChestInteractable(false);
    // Two sets of three keys bring m_usedKeys to 6, which ends the room; after the first set it is
    // 3 and more keys are offered, provided ads are enabled.
    if (m_usedKeys > 5 || !Config().application.enableAds) {
        // A coin reward has yet to be paid when this runs, half a second from now, so its exit
        // waits longer: a counter timer of 1.5 gives 2.2 s.
        QuitPanel(lastChestIsItem ? 1.0f : Config().ui.defaultCounterGainTimer + 0.7f);
        return;
    }
    SetBtnVisible(true, 0);
    if (m_keyContainerCanvasGroup && m_keyContainerCanvasGroup->alpha() >= 1.0f) SetKeysVisible(false, 0);
    SetCanClick(true);
}

// Having keys left rejects a second press. m_usedKeys is deliberately left as it is, because
// OnKeyUsed counts across both sets to stop a third.
void ChestRoomPanel::OnRewardedKeysButtonClicked() {
    if (!CanClick() || m_remainingKeys > 0 || m_leaving) return;
    m_remainingKeys = kKeysPerRound;
    UpdateKeysDisplay();
    SetChestInteractable(true);
    SetBtnVisible(false, 0);
    SetKeysVisible(true, 0);
}

void ChestRoomPanel::OnRewardedFinished(RewardedVideoEvent e) {
    SetCanClick(true);
    if (e == RewardedVideoEvent::Rewarded) OnRewardedKeysButtonClicked();
}

void ChestRoomPanel::QuitPanel(float delay) {
    // Both the no-thanks button and OnKeyUsed can end up here; the first call wins, and m_leaving
    // stays set until the next OnEnable.
    if (m_leaving) return;
    m_leaving = true;
    SetCanClick(false);
    ReturnToMainPanel(UIManager(), delay);
}

}  // namespace Quillo::Scene::MainScene::UI
