/*
 * Runs the end of a won level: it works out the coins, reveals the panel in timed steps, pays once
 * and opens the next screen. Init sets the amount and the buttons; ShowPanelCR plays the reveal
 * and reaches ShowBtnRoutine directly or through the unlock gauge's finish signal. Clicks are
 * blocked from Init until that routine opens them. Each collect path blocks them again and starts
 * a pay coroutine, which ends in OpenNextPanel. The m_paid flag, cleared in Init, is what limits a
 * win to one payout.
 */
#include "game/screens/WinPanel.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameConfig.h"
#include "game/core/GameDatas.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/RewardLog.h"
#include "game/meta/BonusCardsPanel.h"
#include "game/meta/ChestRoomPanel.h"
#include "game/meta/ItemUnlockGauge.h"
#include "game/ui/HomeTransition.h"
#include "game/screens/RewardGaugeMultiplier.h"
#include "game/ui/AUIManager.h"
#include "game/ui/CurrencyCounter.h"
#include "game/ui/MoneyTopCanvas.h"
#include "game/ui/MoveAndFadeRectTransform.h"
#include "game/ui/PushButton.h"
#include "game/ui/UIParticleEffect.h"

namespace Quillo::Scene::MainScene::UI {

using ::Quillo::UI::PushButton;

namespace {

// A collected amount of 50 is shown and paid as 250 on the VIP button.
constexpr int kVIPMultiplier = 5;

void SetActive(const engine::Component* c, bool active) {
    if (c) c->gameObject()->SetActive(active);
}
bool IsActive(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }

const GameConfig& Config() {
    // Default settings stand in when no config is loaded, so callers can use the result without a
    // null check.
    static const GameConfig fallback;
    const GameConfig* c = ApplicationManager::config();
    return c ? *c : fallback;
}

}  // namespace

// Keys come first: with 3 or more the chest room opens whatever the bonus card settings are. With
// fewer, the bonus cards open if enabled, except after a multiplied reward when they are reserved
// for a simple collect. The remaining cases go to the main panel.
WinPanel::NextScreen WinPanel::ChooseNextScreen(int keyCount, bool enableBonusCardPanel,
                                                bool bonusCardAppearOnlyAfterSimpleCollect, bool hasCollectedRVReward) {
    if (keyCount > 2) return NextScreen::ChestRoom;
    if (enableBonusCardPanel && !(hasCollectedRVReward && bonusCardAppearOnlyAfterSimpleCollect)) {
        return NextScreen::BonusCards;
    }
    return NextScreen::MainPanel;
}

void WinPanel::Awake() {
    m_showDuration = 0.4f;
    m_hideDuration = 0.4f;
    AUIPanel::Awake();
    m_defaultCounterGainTimer = Config().ui.defaultCounterGainTimer;
    if (m_normalCollectBtn) m_subscriptions.push_back(m_normalCollectBtn->onClick.Subscribe([this] { OnClickCollect(); }));
    if (m_RVMultiplyCollectBtn) {
        m_subscriptions.push_back(m_RVMultiplyCollectBtn->onClick.Subscribe([this] { OnClickRVMultiplyCollect(); }));
        // Handlers added with += are not held in m_subscriptions, so clearing that list does not
        // remove them. They capture a Ref and test it before use instead of relying on a raw this.
        engine::Ref<WinPanel> self(this);
        m_RVMultiplyCollectBtn->onInteractableChangeAction += [self](bool v) {
            if (self) self->OnRVMultiplyInteractableChange(v);
        };
    }
    if (m_FakeRVMultiplyCollectBtn) {
        m_subscriptions.push_back(m_FakeRVMultiplyCollectBtn->onClick.Subscribe([this] { OnClickFakeRVMultiplyCollect(); }));
    }
    if (m_VIPCollectBtn) m_subscriptions.push_back(m_VIPCollectBtn->onClick.Subscribe([this] { OnClickVIPCollect(); }));
    if (m_noThanksBtn) m_subscriptions.push_back(m_noThanksBtn->onClick.Subscribe([this] { OnClickNoThanks(); }));
    if (m_RVMultiplierManager) {
        engine::Ref<WinPanel> self(this);
        m_RVMultiplierManager->onMultiplierUpdateAction += [self] {
            if (self) self->OnRVMultiplyIndexUpdate();
        };
    }
    // The signal belongs to the gauge class, not to this panel's gauge, so the handler checks for
    // itself that the panel is active.
    m_subscriptions.push_back(ItemUnlockGauge::onAnimationFinishAction.Subscribe([this](bool c) { OnUnlockGaugeFinished(c); }));
}

// The kept subscriptions hold lambdas with a raw this, so they are dropped before the panel goes.
void WinPanel::OnDestroy() { m_subscriptions.clear(); }

void WinPanel::ResetToHiddenValue() {
    if (m_btnContainerMove) m_btnContainerMove->SetVisible(false, true);
    if (m_itemUnlockGaugeMoveAndFade) m_itemUnlockGaugeMoveAndFade->SetVisible(false, true);
    for (auto& counter : m_counterDisplayArray) {
        if (!counter) continue;
        counter->SetVisible(false, true);
        counter->SetCurrencyInstant(0, "", true, "0");
    }
    for (auto& block : m_otherContainerDisplayArray) {
        if (block) block->SetVisible(false, true);
    }
    if (CurrencyCounter* gain = m_currencyGainCounterDisplay.get()) {
        // Without the tween option the counter's visibility is left alone here; ShowPanelCR makes
        // it visible as soon as the container shows.
        if (m_currencyGainCounterUseTweenInAdditionToAnimatorShow) gain->SetVisible(false, true);
        gain->SetCurrencyInstant(0, "", true, "0");
    }
    SetContainerVisible(false, true);
}

bool WinPanel::FreeMultiplyOnOffer() const {
    const GameDatas* d = gameData();
    // Without game data the claim counts as unused, so the config alone decides.
    return Config().application.enableFakeRV && !(d && d->fakeRVclaimMultiplierUsed());
}

void WinPanel::Init() {
    ResetToHiddenValue();
    // Clicks stay blocked until the buttons are revealed: the hidden buttons still lie under the finger.
    SetCanClick(false);
    if (UIManager()) UIManager()->ShowTopCanvas<MoneyTopCanvas>();
    GameDatas* datas = gameData();
    const GameConfig& config = Config();
    if (m_levelText) m_levelText->SetText("LEVEL " + std::to_string(GameManager::LevelsDoneShown(datas)));
    // The free multiply needs no video, so its veil starts clear; otherwise the veil starts
    // opaque.
    const float veil = FreeMultiplyOnOffer() ? 0.0f : 1.0f;
    for (auto& group : m_RVMultiplierInnerBlackVeilArray) {
        if (group) group->SetAlpha(veil);
    }
    m_collectedCurrency = 0;
    m_showChestRoomPanelOnHide = m_showBonusCardPanelOnHide = false;
    m_hasCollectedRVReward = false;
    // This re-arms the payout for the new win; if it stayed set, the collect handlers would ignore
    // their clicks.
    m_paid = false;
    m_noThanksDelayLeft = -1;

    const bool contentRemains = datas && datas->HasRandomUnlockableContentRemaining();
    if (contentRemains) {
        // The item drawn on an earlier win is kept until it is unlocked, so the gauge goes on
        // filling towards the same reward. Once it is unlocked, the loop draws again until it gets
        // a locked item or none.
        if (!m_currentGaugeUnlockableReward) m_currentGaugeUnlockableReward = datas->SelectRandomUnlockableContent().content;
        while (m_currentGaugeUnlockableReward && datas->IsContentUnlocked(m_currentGaugeUnlockableReward)) {
            m_currentGaugeUnlockableReward = datas->SelectRandomUnlockableContent().content;
        }
    } else {
        m_currentGaugeUnlockableReward = nullptr;
    }
    ItemUnlockGauge* gauge = m_itemUnlockManager.get();
    const bool gaugeOn = contentRemains && config.application.enableWinPanelUnlockItemGauge;
    if (gauge) {
        SetActive(gauge, gaugeOn);
        if (gaugeOn) {
            const std::string icon = m_currentGaugeUnlockableReward ? m_currentGaugeUnlockableReward->icon : "";
            auto& sprites = engine::ui::SpriteLibrary::Instance();
            // An icon unknown to the sprite library is passed as a null sprite.
            gauge->SetInstantInitValue(sprites.Has(icon) ? sprites.Get(icon) : nullptr);
        }
    }

    const Level* level = GameManager::Instance() ? GameManager::Instance()->currentLevel() : nullptr;
    m_collectedCurrency = level ? level->softCurrencyCollected() : 0;
    // A win without collected coins still pays: with 10 coins per collectible it gives 50. The
    // missing level case ends here too, because its amount is 0.
    if (m_collectedCurrency <= 0) m_collectedCurrency = config.progression.softGainPerCollectible * 5;
    // This comes last because the button labels are built from m_collectedCurrency.
    SetCorrectBtns();
}

// Hides all the collect buttons, then turns on those of one offer: the plain collect when ads are
// off or only a simple collect is wanted, the VIP button for a subscriber, or the multiplier gauge
// with one of its two buttons. It must run after the amount is known.
void WinPanel::SetCorrectBtns() {
    const std::string base = std::to_string(m_collectedCurrency);
    for (PushButton* b : {m_normalCollectBtn.get(), m_RVMultiplyCollectBtn.get(), m_FakeRVMultiplyCollectBtn.get()}) {
        if (b) b->SetText(base);
    }
    // The product is widened to 64 bits before multiplying, so a large amount does not overflow an
    // int.
    if (m_VIPCollectBtn) m_VIPCollectBtn->SetText(std::to_string(static_cast<std::int64_t>(m_collectedCurrency) * kVIPMultiplier));
    for (PushButton* b : {m_normalCollectBtn.get(), m_RVMultiplyCollectBtn.get(), m_FakeRVMultiplyCollectBtn.get(),
                          m_VIPCollectBtn.get(), m_noThanksBtn.get()}) {
        // The no-thanks button stays hidden past this method; Update turns it on when its delay
        // has run out.
        SetActive(b, false);
    }
    SetActive(m_RVMultiplierManager.get(), false);

    const GameDatas* datas = gameData();
    if (m_showSimpleCollectOnly || !Config().application.enableAds) {
        SetActive(m_normalCollectBtn.get(), true);
    } else if (datas && datas->subscribed()) {
        SetActive(m_VIPCollectBtn.get(), true);
    } else {
        SetActive(m_RVMultiplierManager.get(), true);
        const bool free = FreeMultiplyOnOffer();
        SetActive(m_RVMultiplyCollectBtn.get(), !free);
        SetActive(m_FakeRVMultiplyCollectBtn.get(), free);
        // The gauge may have missed earlier changes of the button, so its veil and tweens are
        // brought in line now. With the free button active the call returns early.
        if (m_RVMultiplyCollectBtn) OnRVMultiplyInteractableChange(m_RVMultiplyCollectBtn->isInteractable());
    }
}

// Reveals the panel in order: container, burst, extra blocks, counters, gain counter, then the
// unlock gauge if it is on. The buttons come last. Without a gauge they are started here; with
// one, OnUnlockGaugeFinished starts them once the animation reports its end.
engine::Routine WinPanel::ShowPanelCR(float p_delay, bool p_instant) {
    (void)p_instant;
    if (UIManager()) UIManager()->ShowTopCanvas<MoneyTopCanvas>();
    // The panel may be shown as it opens, before its Init has reset it: the show starts a frame on.
    if (p_delay != 0) {
        co_await engine::WaitForSeconds(p_delay);
    } else {
        co_await engine::NextFrame();
    }
    SetContainerVisible(true, false);
    CurrencyCounter* gain = m_currencyGainCounterDisplay.get();
    if (gain && !m_currencyGainCounterUseTweenInAdditionToAnimatorShow) gain->SetVisible(true, true);
    ItemUnlockGauge* gauge = m_itemUnlockManager.get();
    // Read when used: the panel may start showing before Init has chosen whether the gauge shows.
    const auto gaugeOn = [gauge] { return gauge && gauge->gameObject()->activeSelf(); };
    if (gaugeOn() && !m_itemGaugeUseTweenInAdditionToAnimatorShow && m_itemUnlockGaugeMoveAndFade) {
        m_itemUnlockGaugeMoveAndFade->SetVisible(true, true);
    }
    co_await engine::WaitForSeconds(0.1f);
    if (m_burstPS) {
        // Stopping first lets the burst play afresh when the panel is shown again.
        m_burstPS->Stop(true);
        m_burstPS->Play();
    }
    if (!m_otherContainerDisplayArray.empty()) {
        co_await engine::WaitForSeconds(m_otherContainerDisplayShowDelay);
        for (auto& block : m_otherContainerDisplayArray) {
            if (block) block->SetVisible(true, false);
            // The wait follows each slot, even an empty one, so a missing block leaves a gap in
            // the rhythm.
            co_await engine::WaitForSeconds(m_otherContainerDisplayFrq);
        }
    }
    if (!m_counterDisplayArray.empty()) {
        co_await engine::WaitForSeconds(m_counterDisplayShowDelay);
        for (auto& counter : m_counterDisplayArray) {
            if (counter) counter->SetVisible(true, false);
            co_await engine::WaitForSeconds(m_counterDisplayFrq);
        }
    }
    if (gain && m_currencyGainCounterUseTweenInAdditionToAnimatorShow) {
        co_await engine::WaitForSeconds(m_currencyGainCounterShowDelay);
        gain->SetVisible(true, false);
    }
    // The counter gets the base amount, before any multiplier.
    if (gain) gain->UpdateDisplay(static_cast<std::uint64_t>(m_collectedCurrency), "", -1, true, "0");
    if (!gaugeOn()) {
        StartShowBtnRoutine();
        // Leaving here keeps the buttons from being started twice, since the rest of the routine
        // leads to the gauge's finish signal.
        co_return;
    }
    if (m_itemGaugeUseTweenInAdditionToAnimatorShow) {
        co_await engine::WaitForSeconds(m_itemGaugeShowDelay);
        if (m_itemUnlockGaugeMoveAndFade) m_itemUnlockGaugeMoveAndFade->SetVisible(true, false);
    }
    co_await engine::WaitForSeconds(m_itemGaugeUpdateDelay);
    gauge->AnimateGauge();
}

void WinPanel::OnUnlockGaugeFinished(bool p_completed) {
    (void)p_completed;  // a full gauge shows its completed state; the win flow goes on the same way
    // Another gauge's signal, or one that arrives after the panel was hidden, must not bring up
    // the buttons.
    if (!gameObject()->activeInHierarchy()) return;
    if (m_itemGaugeHideOnFinish && m_itemUnlockGaugeMoveAndFade) m_itemUnlockGaugeMoveAndFade->SetVisible(false, false);
    StartShowBtnRoutine();
}

void WinPanel::StartShowBtnRoutine() {
    // A repeated finish signal replaces the pending reveal instead of running two side by side.
    StopCoroutine(m_btnRoutine);
    m_btnRoutine = StartCoroutine(ShowBtnRoutine());
}

engine::Routine WinPanel::ShowBtnRoutine() {
    co_await engine::WaitForSeconds(m_btnContainerShowDelay);
    // A payout made during the wait has blocked the clicks; opening them again would let the
    // player press during the countdown.
    if (m_paid) co_return;
    SetCanClick(true);
    if (m_btnContainerMove) m_btnContainerMove->SetVisible(true, false);
    if (!FreeMultiplyOnOffer() && !m_showSimpleCollectOnly && Config().application.enableAds) {
        // A value of 0 or more arms the countdown in Update; -1 means that no button is due.
        m_noThanksDelayLeft = Config().ui.noThankBtnApparitionDelay;
    }
    if ((IsActive(m_RVMultiplyCollectBtn.get()) || IsActive(m_FakeRVMultiplyCollectBtn.get())) && m_RVMultiplierManager) {
        // The sweep starts with the buttons, so no zone passes by before the player can press.
        m_RVMultiplierManager->StartCursorLoop();
    }
}

void WinPanel::Update() {
    if (m_noThanksDelayLeft < 0 || m_paid) return;
    // The wait runs only while the player can act on the panel.
    if (CanClick()) m_noThanksDelayLeft -= engine::Time::deltaTime();
    if (m_noThanksDelayLeft > 0) return;
    // Disarming makes this a single event; the lines below the first check do not run again until
    // the delay is set anew.
    m_noThanksDelayLeft = -1;
    SetActive(m_noThanksBtn.get(), true);
}

void WinPanel::OnRVMultiplyInteractableChange(bool value) {
    // The free claim does not depend on a video, so changes in the video button must not pause the
    // cursor or bring back the veil.
    if (IsActive(m_FakeRVMultiplyCollectBtn.get())) return;
    if (m_RVMultiplierManager) m_RVMultiplierManager->OnRVMultiplyInteractableChange(value);
}

void WinPanel::OnRVMultiplyIndexUpdate() {
    if (!m_RVMultiplierManager) return;
    const std::string text =
        std::to_string(static_cast<std::int64_t>(m_collectedCurrency) * m_RVMultiplierManager->currentMultiplier);
    if (m_RVMultiplyCollectBtn) m_RVMultiplyCollectBtn->SetText(text);
    if (m_FakeRVMultiplyCollectBtn) m_FakeRVMultiplyCollectBtn->SetText(text);
}

// ---- payouts --------------------------------------------------------------------------------------

void WinPanel::Pay(std::uint64_t amount, int multiplier) {
    // The click blocker keeps a second press out; this flag keeps out the video result handler too.
    if (m_paid) return;
    // The flag is set before the reward is logged, so a call back into Pay during the logging
    // returns at once.
    m_paid = true;
    // The amount already contains the multiplier: 50 coins at 3 arrive as 150 and 3.
    RewardLog::Pay(RewardLog::Source::WinPanel, amount, multiplier);
}

void WinPanel::OnClickCollect() {
    if (!CanClick() || m_paid) return;
    // Blocking in the click itself, before the coroutine starts, leaves no gap for a second press.
    SetCanClick(false);
    m_payRoutine = StartCoroutine(CollectRoutine(static_cast<std::uint64_t>(m_collectedCurrency), 1, m_normalCollectBtn.get()));
}

void WinPanel::OnClickVIPCollect() {
    if (!CanClick() || m_paid) return;
    SetCanClick(false);
    // The routine receives the full product, and the multiplier only goes along for the reward
    // log.
    m_payRoutine = StartCoroutine(
        CollectRoutine(static_cast<std::uint64_t>(m_collectedCurrency) * kVIPMultiplier, kVIPMultiplier, m_VIPCollectBtn.get()));
}

// Shared by the free and the video claim. The cursor is stopped before the multiplier is read, so
// the payout matches the zone where it came to rest. Callers check m_paid first, because this
// method does not.
void WinPanel::MultiplyPayout(PushButton* btn) {
    SetCanClick(false);
    RewardGaugeMultiplier* gauge = m_RVMultiplierManager.get();
    if (gauge) gauge->StopLoopOnClick();
    // ChooseNextScreen uses this to skip the bonus cards when they are reserved for a simple
    // collect.
    m_hasCollectedRVReward = true;
    for (auto& group : m_RVMultiplierInnerBlackVeilArray) {
        if (group) group->SetAlpha(0);
    }
    // From here on the gauge ignores a button that becomes interactable again, so the cursor does
    // not leave the paid zone.
    if (gauge) gauge->alreadyClicked = true;
    // Without a gauge the claim pays the base amount.
    const int multiplier = gauge ? gauge->currentMultiplier : 1;
    m_payRoutine = StartCoroutine(
        CollectRoutine(static_cast<std::uint64_t>(m_collectedCurrency) * static_cast<std::uint64_t>(multiplier), multiplier, btn));
}

void WinPanel::OnClickRVMultiplyCollect() {
    if (!CanClick() || m_paid) return;
    MultiplyPayout(m_RVMultiplyCollectBtn.get());
}

void WinPanel::OnClickFakeRVMultiplyCollect() {
    if (!CanClick() || m_paid) return;
    MultiplyPayout(m_FakeRVMultiplyCollectBtn.get());
    // This uses up the free claim: FreeMultiplyOnOffer turns false, and the next Init picks the
    // video button for the gauge.
    if (GameDatas* d = gameData()) d->SetFakeRVclaimMultiplierUsed(true);
}

void WinPanel::OnCollectRV(RewardedVideoEvent e) {
    // After a failed video the player gets the buttons back and can choose again.
    if (e == RewardedVideoEvent::Failed) SetCanClick(true);
    // The result is not held back by the click blocker; m_paid alone decides whether it still
    // pays.
    if (e == RewardedVideoEvent::Rewarded && !m_paid) MultiplyPayout(m_RVMultiplyCollectBtn.get());
}

// Pays the coins, then counts the pressed button's label down to 0 before the next panel opens.
// The countdown is only for show, so its length does not affect the amount.
engine::Routine WinPanel::CollectRoutine(std::uint64_t coin, int multiplier, PushButton* btn) {
    SetCanClick(false);
    // The routine spans many frames, so the button is held in a Ref and tested again at each use.
    engine::Ref<PushButton> button(btn);
    float t = m_defaultCounterGainTimer;
    const double start = static_cast<double>(coin);
    if (btn && (btn == m_RVMultiplyCollectBtn.get() || btn == m_FakeRVMultiplyCollectBtn.get())) {
        // The two multiply buttons wait a moment, which leaves time for the punch started by
        // StopLoopOnClick to be seen.
        co_await engine::WaitForSeconds(0.2f);
    }
    // Paying before the countdown means that an interrupted animation does not cost the player the
    // reward.
    Pay(coin, multiplier);
    if (button && button->ParticleSystem()) button->ParticleSystem()->Play();
    while (t > 0) {
        t -= engine::Time::deltaTime();
        // With 150 coins and a 1.5 second timer, 0.5 seconds in leaves t at 1.0 and shows 100. A
        // timer of 0 skips the loop, so the division is not reached.
        const double shown = std::nearbyint(start * t / m_defaultCounterGainTimer);
        // The last frame can push t below 0. A negative figure must not reach the unsigned cast,
        // so it ends the count instead.
        if (shown >= 0) {
            if (button) button->SetText(std::to_string(static_cast<std::uint64_t>(shown)));
        } else {
            t = 0;
        }
        co_await engine::NextFrame();
    }
    if (button) {
        // The loop may stop on a small remainder, so the final 0 is written explicitly.
        button->SetText("0");
        if (button->ParticleSystem()) button->ParticleSystem()->Stop();
    }
    co_await engine::WaitForSeconds(0.6f);
    OpenNextPanel();
}

void WinPanel::OnClickNoThanks() {
    if (!CanClick() || m_paid) return;
    SetCanClick(false);
    // Declining counts as a simple collect, which keeps the bonus cards possible in
    // ChooseNextScreen.
    m_hasCollectedRVReward = false;
    // PauseLoop is used rather than StopLoopOnClick, so the cursor stops without the punch that
    // marks a chosen zone.
    if (m_RVMultiplierManager) m_RVMultiplierManager->PauseLoop();
    m_payRoutine = StartCoroutine(NoThanksCollectCR(static_cast<std::uint64_t>(m_collectedCurrency)));
}

// Pays the base amount without a multiplier. No collect button was pressed, so the gain counter is
// sent to 0 in place of a button label, and the wait matches the countdown time of CollectRoutine.
engine::Routine WinPanel::NoThanksCollectCR(std::uint64_t coin) {
    SetCanClick(false);
    co_await engine::WaitForSeconds(0.2f);
    Pay(coin, 1);
    if (m_currencyGainCounterDisplay) m_currencyGainCounterDisplay->UpdateDisplay(0, "", -1, true, "0");
    co_await engine::WaitForSeconds(m_defaultCounterGainTimer);
    co_await engine::WaitForSeconds(0.6f);
    OpenNextPanel();
}

// ---- next screen ----------------------------------------------------------------------------------

void WinPanel::OpenNextPanel() {
    const GameDatas* datas = gameData();
    const GameConfig& config = Config();
    // Without game data the key count is taken as 0, which rules out the chest room.
    const NextScreen next = ChooseNextScreen(datas ? datas->keyCount() : 0, config.application.enableBonusCardPanel,
                                             config.ui.bonusCardAppearOnlyAfterSimpleCollect, m_hasCollectedRVReward);
    // Both flags are set before the manager is checked, so they record the choice even if no panel
    // can be opened.
    m_showChestRoomPanelOnHide = next == NextScreen::ChestRoom;
    m_showBonusCardPanelOnHide = next == NextScreen::BonusCards;
    ::Quillo::UI::AUIManager* manager = UIManager();
    if (!manager) return;
    if (m_showChestRoomPanelOnHide) {
        if (auto* room = manager->OpenPanel<ChestRoomPanel>(0, false, true, false, false, false)) room->Init();
    } else if (m_showBonusCardPanelOnHide) {
        if (auto* cards = manager->OpenPanel<BonusCardsPanel>(0, false, true, false, false, false)) cards->Init();
    } else {
        ReturnToMainPanel(manager);
    }
}

engine::Routine WinPanel::HidePanelCR(float p_delay, bool p_instant) {
    // Clicks are blocked before the delay, so a button cannot be pressed on a panel that is about
    // to close.
    SetCanClick(false);
    if (p_delay != 0) co_await engine::WaitForSeconds(p_delay);
    // The cursor loop runs on the gauge component, so it has to be stopped there.
    if (m_RVMultiplierManager) m_RVMultiplierManager->StopAllCoroutines();
    // Otherwise the no-thanks countdown could still run out while the panel is leaving.
    m_noThanksDelayLeft = -1;
    if (!p_instant) {
        SetContainerVisible(false, false);
        if (m_btnContainerMove) m_btnContainerMove->SetVisible(false, false);
        co_await engine::WaitForSeconds(0.7f);
    }
    // Both the instant and the animated path end here; the animated one gets here after the 0.7
    // second wait.
    OnHideFinished();
}

}  // namespace Quillo::Scene::MainScene::UI
