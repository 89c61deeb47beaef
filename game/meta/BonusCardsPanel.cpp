/*
 * Deals a three-card pick and pays out what it holds: the first press on a card draws the rewards,
 * flips the other cards, then zooms the picked one to the centre, where the get button takes it.
 * Control arrives through the cards' static events and the button events subscribed in Awake, and
 * coroutines time the flips and tweens. SetCanClick closes input while a step runs and opens it
 * again where the player must act. After a take, the panel either leaves or lets another card
 * re-enter at the zoom step with its reward already dealt. Enabling the panel resets this state
 * for a new visit.
 */
#include "game/meta/BonusCardsPanel.h"

#include <algorithm>
#include <set>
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
#include "game/core/GameConfig.h"
#include "game/core/GameDatas.h"
#include "game/core/RewardLog.h"
#include "game/ui/HomeTransition.h"
#include "game/ui/PushButton.h"
#include "game/ui/UIParticleEffect.h"
#include "game/helpers/UITweens.h"

namespace Quillo::Scene::MainScene::UI {

namespace UITweens = ::Quillo::UI::UITweens;

namespace {

// What a card holds when its configured coin list is empty.
constexpr int kFallbackSmall = 50;
constexpr int kFallbackBig = 150;

// Without a loaded config, callers read default settings instead of testing for null. The fallback
// is static, so the returned reference stays valid after the call.
const GameConfig& Config() {
    static const GameConfig fallback;
    const GameConfig* c = ApplicationManager::config();
    return c ? *c : fallback;
}

int DrawFrom(const std::vector<int>& list, int fallback, const char* name) {
    if (list.empty()) {
        // A content fault is told once, not at every card dealt.
        static std::set<std::string> reported;
        // insert gives true only the first time a name is seen, and the set lives for the whole
        // run.
        if (reported.insert(name).second) {
            engine::Log::Error(std::string("BonusCardsPanel - ") + name + " is empty: its cards hold " + std::to_string(fallback));
        }
        return fallback;
    }
    // The size itself is passed as the upper bound, which relies on Range leaving it out: a list
    // of 3 entries gives index 0, 1 or 2.
    return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

void Restart(::Quillo::UI::UIParticleEffect* ps) {
    if (!ps) return;
    // Stopped first, so an effect still playing for an earlier card starts over.
    ps->Stop(true);
    ps->Play();
}

}  // namespace

// Makes no random draws of its own, so the same arguments give the same deal. Example: picked 1,
// r1 0.5 against item rate 0.2, r2 0.3 against big rate 0.4, other 0. The candidates become {0,
// 2}, r1 misses and r2 hits, so card 1 gets BIG_SOFT, card 0 SMALL_SOFT and card 2 ITEM.
std::vector<BonusCardsPanel::RewardType> BonusCardsPanel::DrawTypes(int picked, float r1, float r2, int other,
                                                                    float itemDropRate, float bigDropRate, bool itemAvailable) {
    // With no item available, either branch below deals two BIG_SOFT and one SMALL_SOFT.
    const RewardType itemOrBig = itemAvailable ? RewardType::ITEM : RewardType::BIG_SOFT;
    std::vector<RewardType> types(3, RewardType::SMALL_SOFT);
    std::vector<int> candidates{0, 1, 2};
    // Clamped before the erase, which would otherwise run outside the vector. Position and value
    // are still equal here, so erasing by position removes the picked card.
    picked = std::clamp(picked, 0, 2);
    candidates.erase(candidates.begin() + picked);
    const auto second = static_cast<std::size_t>(std::clamp(other, 0, 1));
    const int secondCard = candidates[second];
    const int lastCard = candidates[1 - second];
    if (r1 <= itemDropRate) {
        types[static_cast<std::size_t>(picked)] = itemOrBig;
        types[static_cast<std::size_t>(secondCard)] = RewardType::BIG_SOFT;
        types[static_cast<std::size_t>(lastCard)] = RewardType::SMALL_SOFT;
    } else {
        // Here the item goes to a card that was not picked, so the player sees it on another card.
        const bool big = r2 <= bigDropRate;
        types[static_cast<std::size_t>(picked)] = big ? RewardType::BIG_SOFT : RewardType::SMALL_SOFT;
        types[static_cast<std::size_t>(secondCard)] = big ? RewardType::SMALL_SOFT : RewardType::BIG_SOFT;
        types[static_cast<std::size_t>(lastCard)] = itemOrBig;
    }
    return types;
}

// The authored colours and sizes must be read before ResetPanel first runs, since it clears the
// modal and text colours and flattens the banner mask. Later tweens aim at these stored values.
void BonusCardsPanel::Awake() {
    if (m_zoomModal) {
        m_zoomModalColor = m_zoomModal->color();
        m_zoomModalClearColor = {m_zoomModalColor.r, m_zoomModalColor.g, m_zoomModalColor.b, 0.0f};
    }
    if (m_zoomBtnContainerRect) m_btnGroupPos = m_zoomBtnContainerRect->anchoredPosition();
    if (m_bannerMaskRectTfm) m_maskSizeDelta = m_bannerMaskRectTfm->sizeDelta();
    if (m_continueBtnText) m_tempTextColor = m_continueBtnText->color();
    m_subscriptions.push_back(BonusCard::onClickAndRevealAction.Subscribe([this](int p) { OnFirstChoiceRevealed(p); }));
    m_subscriptions.push_back(BonusCard::onTryGetFreeRVAction.Subscribe([this](BonusCard* c) { OnClickGetFreeRV(c); }));
    m_subscriptions.push_back(BonusCard::onCardZoomFinishedAction.Subscribe([this] { onCardZoomFinishedAction(); }));
    if (m_getBtn) m_subscriptions.push_back(m_getBtn->onClick.Subscribe([this] { OnClickGetBtn(); }));
    if (m_continueBtn) m_subscriptions.push_back(m_continueBtn->onClick.Subscribe([this] { OnClickContinueBtn(); }));
    if (m_autoEquipBtn) m_subscriptions.push_back(m_autoEquipBtn->onClick.Subscribe([this] { OnClickAutoEquip(); }));
    AUIPanel::Awake();
}

// The handlers capture this, and the card events are static and outlive the panel, so the
// subscriptions must go with it.
void BonusCardsPanel::OnDestroy() { m_subscriptions.clear(); }

void BonusCardsPanel::OnEnable() {
    ResetPanel();
    StartCoroutine(LoopCardCR());
    // Leaving and hiding both close input, so a new visit has to open it again.
    SetCanClick(true);
}

void BonusCardsPanel::ResetPanel() {
    // Killed before the values below are set, or a tween left from the previous visit would go on
    // overwriting them.
    for (engine::Tween* t : {&m_zoomBtnMoveTween, &m_zoomBtnFadeTween, &m_zoomModalFadeTween, &m_cardMoveTween, &m_textColorTween,
                             &m_maskTween}) {
        t->Kill();
    }
    // Only the height is zeroed; ShowPanelCR then unrolls the banner to its stored size.
    if (m_bannerMaskRectTfm) m_bannerMaskRectTfm->SetSizeDelta({m_maskSizeDelta.x, 0});
    if (m_continueBtn) m_continueBtn->gameObject()->SetActive(false);
    if (m_continueBtnText) m_continueBtnText->SetColor({1, 1, 1, 0});
    if (m_zoomModal) {
        m_zoomModal->SetColor(m_zoomModalClearColor);
        m_zoomModal->gameObject()->SetActive(false);
    }
    if (m_zoomBtnCanvasGroup) {
        m_zoomBtnCanvasGroup->SetAlpha(0);
        m_zoomBtnCanvasGroup->gameObject()->SetActive(false);
    }
    m_currentCardSelected = nullptr;
    m_currentItemReward = nullptr;
    m_drawn = false;
    m_continueShown = false;
    m_leaving = false;
    for (auto& card : m_bonusCardArray) {
        if (card) card->ResetCard();
    }
}

// Staggers the bounce: three cards start at 0.1, 0.25 and 0.4 seconds. Input is already open by
// then, so a card may have been turned before its turn comes, and a face-up card must not start
// bouncing.
engine::Routine BonusCardsPanel::LoopCardCR() {
    co_await engine::WaitForSeconds(0.1f);
    for (auto& card : m_bonusCardArray) {
        if (card && !card->isFaceUp()) card->SetLoopBounce(true);
        co_await engine::WaitForSeconds(0.15f);
    }
}

engine::Routine BonusCardsPanel::ShowPanelCR(float p_delay, bool p_instant) {
    (void)p_instant;
    if (p_delay != 0) co_await engine::WaitForSeconds(p_delay);
    if (m_bannerMaskRectTfm) {
        // The routine starts this tween and ends without waiting for its 1.5 seconds.
        m_maskTween = UITweens::DOSizeDelta(m_bannerMaskRectTfm.get(), m_maskSizeDelta, 1.5f).SetEase(engine::Ease::OutQuad);
    }
}

// Input closes before the first wait, so no press lands while the panel is going away. p_instant
// skips only the 0.4 second pause; p_delay is still waited for.
engine::Routine BonusCardsPanel::HidePanelCR(float p_delay, bool p_instant) {
    SetCanClick(false);
    if (p_delay != 0) co_await engine::WaitForSeconds(p_delay);
    if (!p_instant) co_await engine::WaitForSeconds(0.4f);
    OnHideFinished();
}

// ---- the pick ------------------------------------------------------------------------------------

void BonusCardsPanel::OnFirstChoiceRevealed(int p) {
    // The draw happens once per visit: a face-up card's button must not deal again.
    if (!CanClick() || m_drawn || p < 0 || p >= static_cast<int>(m_bonusCardArray.size()) || !m_bonusCardArray[p]) return;
    // Stays closed until onCardZoomFinishedAction opens it for the get button.
    SetCanClick(false);
    // Must come before the coroutine, whose flips show the faces filled here. It also sets
    // m_drawn, which makes the guard above refuse further picks until ResetPanel.
    SetCardsValue(p);
    // Nothing is picked twice: the pick buttons go, so neither a finger nor the keys' focus lands on them.
    for (auto& card : m_bonusCardArray) {
        if (card && card->m_mainCardPushBtn) card->m_mainCardPushBtn->gameObject()->SetActive(false);
    }
    m_currentCardSelected = m_bonusCardArray[static_cast<std::size_t>(p)];
    StartCoroutine(RevealCardCR(p));
}

// Writes the type and content into the card. For an ITEM, m_currentItemReward must already be
// chosen, as the icon comes from it.
void BonusCardsPanel::Fill(BonusCard& card, RewardType type) {
    card.rewardType = type;
    const GameConfig::UISettings& ui = Config().ui;
    switch (type) {
        case RewardType::ITEM: {
            auto& sprites = engine::ui::SpriteLibrary::Instance();
            const std::string icon = m_currentItemReward ? m_currentItemReward->icon : "";
            // An icon the library does not have is replaced by the star sprite.
            card.SetItemIcon(sprites.Has(icon) ? sprites.Get(icon) : sprites.Get("star"));
            card.gemValue = 0;
            break;
        }
        case RewardType::BIG_SOFT:
            card.gemValue = DrawFrom(ui.bonusCardGemBigRewardAvailableArray, kFallbackBig, "bonusCardGemBigRewardAvailableArray");
            break;
        case RewardType::SMALL_SOFT:
            card.gemValue =
                DrawFrom(ui.bonusCardGemSmallRewardAvailableArray, kFallbackSmall, "bonusCardGemSmallRewardAvailableArray");
            break;
    }
}

void BonusCardsPanel::SetCardsValue(int p) {
    m_drawn = true;
    const GameConfig::UISettings& ui = Config().ui;
    const float r1 = engine::Random::value();
    const GameDatas* datas = gameData();
    // Chosen on each deal, even if the picked card will not win it, because one of the cards holds
    // the item whenever one is left. It has to precede DrawTypes, which needs to know if there is
    // one, and Fill, which shows it.
    m_currentItemReward =
        datas && datas->HasRandomUnlockableContentRemaining() ? datas->SelectRandomUnlockableContent().content : nullptr;
    // DrawTypes ignores r2 when r1 hits, so no second draw is spent. The comparison must stay the
    // same as the one in DrawTypes: if they differed, a miss there could meet this 0 and count as
    // a big amount.
    const float r2 = r1 <= ui.bonusCardItemDropRate ? 0.0f : engine::Random::value();
    const int other = engine::Random::Range(0, 2);
    const std::vector<RewardType> types =
        DrawTypes(p, r1, r2, other, ui.bonusCardItemDropRate, ui.bonusCardGemBestGemDropRate, m_currentItemReward != nullptr);
    // DrawTypes returns three types, so a card past the third would keep its old content.
    for (std::size_t i = 0; i < m_bonusCardArray.size() && i < types.size(); ++i) {
        if (m_bonusCardArray[i]) Fill(*m_bonusCardArray[i], types[i]);
    }
}

void BonusCardsPanel::ZoomModalOn() {
    if (!m_zoomModal) return;
    m_zoomModal->gameObject()->SetActive(true);
    // GetCR's fade-out lasts 0.5 seconds, but input can reopen 0.35 seconds into it. Left running,
    // it would finish by switching off the modal that was just turned on.
    m_zoomModalFadeTween.Kill();
    m_zoomModalFadeTween = UITweens::DOColor(m_zoomModal.get(), m_zoomModalColor, 0.5f);
}

void BonusCardsPanel::MoveToZoom(BonusCard& card) {
    engine::ui::RectTransform* rect = card.m_cardTfm.get();
    if (!rect || !m_zoomedCardParent) return;
    // Reparented before the tween, so that {0, 0} is measured in the zoom parent and not in the
    // card's home.
    rect->transform()->SetParent(m_zoomedCardParent->transform(), true);
    m_cardMoveTween.Kill();
    m_cardMoveTween = UITweens::DOAnchorPos(rect, {0, 0}, 1.0f).SetEase(engine::Ease::OutQuad);
}

// With three cards, the other two flip at 0.15 and 0.3 seconds, and the picked one flips and zooms
// at 0.8, so its reward is shown last.
engine::Routine BonusCardsPanel::RevealCardCR(int p) {
    BonusCard* picked = m_bonusCardArray[static_cast<std::size_t>(p)].get();
    if (picked) picked->QuickBounce();
    for (std::size_t i = 0; i < m_bonusCardArray.size(); ++i) {
        if (static_cast<int>(i) == p || !m_bonusCardArray[i]) continue;
        co_await engine::WaitForSeconds(0.15f);
        m_bonusCardArray[i]->SimpleFlipCard();
    }
    co_await engine::WaitForSeconds(0.5f);
    if (!picked) co_return;
    ZoomModalOn();
    MoveToZoom(*picked);
    picked->FlipAndGetCard();
}

// Runs for the first pick and for each card taken later. The event is static, so a hidden panel or
// one without a selected card ignores it.
void BonusCardsPanel::onCardZoomFinishedAction() {
    if (!gameObject()->activeInHierarchy() || !m_currentCardSelected) return;
    SetCanClick(true);
    PlayRevealPS();
    const bool item = m_currentCardSelected->rewardType == RewardType::ITEM;
    if (m_autoEquipBtn) m_autoEquipBtn->gameObject()->SetActive(item);
    // The tick is set again at each zoom, so an earlier untick does not carry over to the next
    // card.
    if (m_autoEquipTickGO) m_autoEquipTickGO->SetActive(true);
    if (m_zoomBtnCanvasGroup) {
        m_zoomBtnCanvasGroup->gameObject()->SetActive(true);
        // A fade-out still running would deactivate the group when it completes, so it is killed
        // before the alpha goes back to 1.
        m_zoomBtnFadeTween.Kill();
        m_zoomBtnCanvasGroup->SetAlpha(1);
    }
    if (m_zoomBtnContainerRect) {
        m_zoomBtnMoveTween.Kill();
        // Starts from the stored position plus 300, not from the current one, so repeated zooms do
        // not drift.
        m_zoomBtnContainerRect->SetAnchoredPosition(m_btnGroupPos + glm::vec2(0, 300));
        m_zoomBtnMoveTween = UITweens::DOAnchorPos(m_zoomBtnContainerRect.get(), m_btnGroupPos, 0.4f).SetEase(engine::Ease::OutQuad);
    }
}

void BonusCardsPanel::PlayRevealPS() {
    if (!m_currentCardSelected) return;
    // The enum value is the index: ITEM 0, SMALL_SOFT 1, BIG_SOFT 2. A shorter array simply plays
    // nothing for the missing types.
    const auto i = static_cast<std::size_t>(m_currentCardSelected->rewardType);
    if (i < m_revealPSArray.size()) Restart(m_revealPSArray[i].get());
}

void BonusCardsPanel::PlayGetPS() { Restart(m_claimPS.get()); }

// The tick object's active state is the only record of the choice; without a tick object the
// answer is no.
bool BonusCardsPanel::autoEquip() const { return m_autoEquipTickGO && m_autoEquipTickGO->activeSelf(); }

void BonusCardsPanel::OnClickAutoEquip() {
    if (m_autoEquipTickGO) m_autoEquipTickGO->SetActive(!m_autoEquipTickGO->activeSelf());
}

// ---- taking ------------------------------------------------------------------------------------

void BonusCardsPanel::OnClickGetBtn() {
    BonusCard* card = m_currentCardSelected.get();
    if (!CanClick() || !card || card->isClaimed) return;
    SetCanClick(false);
    // Claimed at once, so no second press can take the same card again.
    card->isClaimed = true;
    if (card->rewardType == RewardType::ITEM) {
        if (GameDatas* datas = gameData(); datas && m_currentItemReward) {
            // The item is logged only if the unlock succeeds, while equipping depends on the tick
            // alone.
            if (datas->UnlockContent(m_currentItemReward)) {
                RewardLog::RecordItem(RewardLog::Source::BonusCard, m_currentItemReward, datas->GetContentIndex(m_currentItemReward));
            }
            if (autoEquip()) datas->SetCurrentUnlockableContent(m_currentItemReward);
        }
    } else {
        // Cut off at 0 before the cast, since a negative amount would wrap to a huge unsigned one:
        // -5 would become 18446744073709551611.
        RewardLog::Pay(RewardLog::Source::BonusCard, static_cast<std::uint64_t>(std::max(0, card->gemValue)));
    }
    // The reward is already granted here, so an animation cut short cannot lose it.
    StartCoroutine(GetCR());
}

void BonusCardsPanel::DisableZoomBtns() {
    if (m_zoomBtnCanvasGroup) m_zoomBtnCanvasGroup->gameObject()->SetActive(false);
}

void BonusCardsPanel::DisableZoomModal() {
    if (m_zoomModal) m_zoomModal->gameObject()->SetActive(false);
}

// Sends the taken card away, then decides what follows: leave when ads are off or nothing is left
// to claim, otherwise offer the remaining cards and reopen input.
engine::Routine BonusCardsPanel::GetCR() {
    SetCanClick(false);
    BonusCard* card = m_currentCardSelected.get();
    if (card) card->QuickBounce();
    PlayGetPS();
    co_await engine::WaitForSeconds(0.5f);
    // The tween callbacks may run after the panel is gone, so they hold a Ref and test it instead
    // of capturing this.
    engine::Ref<BonusCardsPanel> self(this);
    if (m_zoomModal) {
        m_zoomModalFadeTween.Kill();
        m_zoomModalFadeTween = UITweens::DOColor(m_zoomModal.get(), m_zoomModalClearColor, 0.5f).OnComplete([self] {
            if (self) self->DisableZoomModal();
        });
    }
    if (m_zoomBtnCanvasGroup) {
        m_zoomBtnFadeTween.Kill();
        m_zoomBtnFadeTween = UITweens::DOFade(m_zoomBtnCanvasGroup.get(), 0.0f, 0.2f).SetEase(engine::Ease::Linear).OnComplete([self] {
            if (self) self->DisableZoomBtns();
        });
    }
    if (card && card->m_cardTfm) {
        m_cardMoveTween.Kill();
        m_cardMoveTween = UITweens::DOAnchorPosY(card->m_cardTfm.get(), 2200, 0.6f).SetEase(engine::Ease::InSine);
    }
    co_await engine::WaitForSeconds(0.35f);
    if (!Config().application.enableAds) {
        Leave();
        co_return;
    }
    // Entered once per visit: the first take introduces the offers and the continue button. With
    // two other cards, the button appears 0.6 seconds after the first offer.
    if (!m_continueShown) {
        m_continueShown = true;
        if (m_bannerMaskRectTfm) {
            m_maskTween.Kill();
            m_maskTween = UITweens::DOSizeDelta(m_bannerMaskRectTfm.get(), m_maskSizeDelta + glm::vec2(0, 100), 0.4f)
                              .SetEase(engine::Ease::OutQuad);
        }
        for (auto& other : m_bonusCardArray) {
            if (!other || other.get() == card) continue;
            other->ShowRVBtn();
            co_await engine::WaitForSeconds(0.2f);
        }
        co_await engine::WaitForSeconds(0.2f);
        if (m_continueBtn) m_continueBtn->gameObject()->SetActive(true);
        if (m_continueBtnText) {
            m_textColorTween.Kill();
            m_textColorTween = UITweens::DOColor(m_continueBtnText.get(), {m_tempTextColor.r, m_tempTextColor.g, m_tempTextColor.b, 0.7f}, 1.0f)
                                   .SetEase(engine::Ease::Linear);
        }
    }
    // An empty slot counts as claimed, or it would keep the panel from ever leaving by itself.
    const bool allClaimed = std::all_of(m_bonusCardArray.begin(), m_bonusCardArray.end(),
                                        [](const engine::Ref<BonusCard>& c) { return !c || c->isClaimed; });
    if (allClaimed) {
        Leave();
        co_return;
    }
    // Brings back the offers that ZoomOnOtherCard hid. Testing activeSelf skips those already
    // shown by the block above.
    for (auto& other : m_bonusCardArray) {
        if (other && !other->isClaimed && m_continueShown &&
            !(other->m_AnotherCardFreeRVBtn && other->m_AnotherCardFreeRVBtn->gameObject()->activeSelf())) {
            other->ShowRVBtn();
        }
    }
    SetCanClick(true);
}

void BonusCardsPanel::OnClickGetFreeRV(BonusCard* card) {
    if (!CanClick() || !card || card->isClaimed || !m_drawn) return;
    // One card at a time: a zoomed card waits for its get before another is offered.
    if (m_currentCardSelected && !m_currentCardSelected->isClaimed) return;
    // Set before the call, because ZoomOnOtherCard and the later get step read the card from this
    // member.
    m_currentCardSelected = card;
    ZoomOnOtherCard();
}

void BonusCardsPanel::ZoomOnOtherCard() {
    BonusCard* card = m_currentCardSelected.get();
    if (!card) return;
    SetCanClick(false);
    ZoomModalOn();
    MoveToZoom(*card);
    // The other offers step aside while this card is zoomed, and come back when it is taken.
    for (auto& other : m_bonusCardArray) {
        if (other) other->HideRVBtn();
    }
    // This card was turned over during the first reveal and its reward dealt then, so it only
    // zooms and nothing is drawn.
    card->ZoomAlreadyFlippedCard();
}

void BonusCardsPanel::GetFreeRV(RewardedVideoEvent e) {
    if (e == RewardedVideoEvent::Failed) SetCanClick(true);
    if (e == RewardedVideoEvent::Rewarded) ZoomOnOtherCard();
}

void BonusCardsPanel::OnClickContinueBtn() {
    if (!CanClick()) return;
    Leave();
}

void BonusCardsPanel::Leave() {
    // The get coroutine and the continue button can both end here; the flag lets one return to the
    // main panel through per visit, until ResetPanel clears it.
    if (m_leaving) return;
    m_leaving = true;
    SetCanClick(false);
    ReturnToMainPanel(UIManager());
}

void BonusCardsPanel::OnFadeInComplete() {}

}  // namespace Quillo::Scene::MainScene::UI
