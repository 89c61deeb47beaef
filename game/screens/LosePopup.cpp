/*
 * Runs the popup of a lost level from the choice of buttons to the way out. Init picks the
 * buttons; a press records its choice in a flag and closes the popup, and HidePopupCR reads the
 * flags to decide what follows. A revive resumes the run, while a skip, a retry or no choice at
 * all ends in the fade to the main panel and a level load. OnEnable clears the flags, so a choice
 * does not carry over to the next showing.
 */
#include "game/screens/LosePopup.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameConfig.h"
#include "game/core/GameDatas.h"
#include "game/core/GameManager.h"
#include "game/screens/GamePanel.h"
#include "game/screens/MainPanel.h"
#include "game/ui/AUIManager.h"
#include "game/ui/MoveAndFadeRectTransform.h"
#include "game/ui/PushButton.h"

namespace Quillo::Scene::MainScene::UI {

using ::Quillo::UI::PushButton;

namespace {
constexpr float kActionCloseDelay = 0.3f;
constexpr float kNoThanksCloseDelay = 0.2f;
constexpr float kReviveSlideOutDelay = 0.25f;

void Activate(PushButton* button, bool active) {
    if (button) button->gameObject()->SetActive(active);
}
}  // namespace

// Init hides exactly the buttons listed here, so a new button must be added and the array size
// raised with it. Entries may be null, which Activate accepts.
std::array<PushButton*, 11> LosePopup::AllButtons() const {
    return {m_retryRVBtn.get(),  m_retryFakeRVBtn.get(), m_retryVIPBtn.get(), m_reviveRVBtn.get(),
            m_reviveFakeRVBtn.get(), m_reviveVIPBtn.get(), m_skipRVBtn.get(), m_skipFakeRVBtn.get(),
            m_skipVIPBtn.get(),  m_noThanksBtn.get(),    m_nextBtn.get()};
}

void LosePopup::Awake() {
    AClosablePopup::Awake();
    if (const GameConfig* config = ApplicationManager::config()) {
        // Replaces the default delay from the header when a configuration is there.
        m_noThxDelayWFS = engine::WaitForSeconds(config->ui.noThankBtnApparitionDelay);
    }
    auto on = [this](const engine::Ref<PushButton>& button, void (LosePopup::*handler)()) {
        if (button) subscriptions += button->onClick.Subscribe([this, handler] { (this->*handler)(); });
    };
    on(m_retryRVBtn, &LosePopup::OnClickRetryRV);
    // Revive and retry buttons share their handlers; m_useReviveNotRetry tells the two apart when
    // the popup hides.
    on(m_reviveRVBtn, &LosePopup::OnClickRetryRV);
    for (const auto* b : {&m_retryFakeRVBtn, &m_retryVIPBtn, &m_reviveFakeRVBtn, &m_reviveVIPBtn}) {
        on(*b, &LosePopup::OnClickRetryFakeOrVIP);
    }
    on(m_skipRVBtn, &LosePopup::OnClickSkipRV);
    on(m_skipFakeRVBtn, &LosePopup::OnClickSkipFakeOrVIP);
    on(m_skipVIPBtn, &LosePopup::OnClickSkipFakeOrVIP);
    on(m_noThanksBtn, &LosePopup::OnClickNoThanks);
    on(m_nextBtn, &LosePopup::OnClickNoThanks);
}

void LosePopup::OnEnable() {
    AClosablePopup::OnEnable();
    ResetToHiddenValue();
    m_retryOrReviveValidated = false;
    m_skipValidated = false;
    m_revived = false;
    SetCanClick(true);
    // Init ran while the popup was inactive and left the reveal to be started here.
    if (m_noThxRevealPending) {
        m_noThxRevealPending = false;
        m_noThxRoutine = StartCoroutine(RevealNoThanksCR());
    }
}

void LosePopup::ResetToHiddenValue() {
    if (m_btnContainerMove) m_btnContainerMove->SetVisible(false, true);
    if (m_windowMove) m_windowMove->SetVisible(false, true);
}

void LosePopup::Init(bool showSkipBtnInRV) {
    // Everything goes off first, so the branches below need only switch on what they offer.
    for (PushButton* button : AllButtons()) Activate(button, false);
    // A reveal still waiting from an earlier Init would otherwise bring up the no-thanks button
    // beside the new choice, for example next to a lone next button.
    StopCoroutine(m_noThxRoutine);
    m_noThxRevealPending = false;

    const GameConfig* config = ApplicationManager::config();
    const GameDatas* datas = ApplicationManager::datas();
    const bool enableAds = config && config->application.enableAds;
    if (m_showOnlyNextBtn || !enableAds) {
        Activate(m_nextBtn.get(), true);
        return;
    }
    const bool S = showSkipBtnInRV;
    const bool R = m_useReviveNotRetry;
    if (datas && datas->subscribed()) {
        // Skip takes precedence over revive, and revive over retry. A subscriber gets the
        // no-thanks button at once, without the delay.
        Activate((S ? m_skipVIPBtn : R ? m_reviveVIPBtn : m_retryVIPBtn).get(), true);
        Activate(m_noThanksBtn.get(), true);
        return;
    }
    // Everyone else may leave too, but only after a moment with the offer.
    if (gameObject()->activeInHierarchy()) {
        m_noThxRoutine = StartCoroutine(RevealNoThanksCR());
    } else {
        m_noThxRevealPending = true;
    }
    // The configuration cannot be null here: without one enableAds is false and the method has
    // already returned. The free variant is offered until HidePopupCR marks it as used.
    const bool freeOfferGone = (datas && datas->fakeRVRetryUsed()) || !config->application.enableFakeRV;
    if (S) {
        Activate((freeOfferGone ? m_skipRVBtn : m_skipFakeRVBtn).get(), true);
    } else if (R) {
        Activate((freeOfferGone ? m_reviveRVBtn : m_reviveFakeRVBtn).get(), true);
    } else {
        Activate((freeOfferGone ? m_retryRVBtn : m_retryFakeRVBtn).get(), true);
    }
}

engine::Routine LosePopup::RevealNoThanksCR() {
    co_await m_noThxDelayWFS;
    Activate(m_noThanksBtn.get(), true);
}

engine::Routine LosePopup::ShowPopupCR(float delay, bool instant) {
    if (delay != 0) co_await engine::WaitForSeconds(delay);
    // The window's block stands for the popup's "Show" animation; instant plays it through at once.
    if (m_windowMove) m_windowMove->SetVisible(true, instant);
    if (!instant) co_await m_showDurationWFS;
    // The buttons slide in even on an instant show, after the window has been put in place.
    if (m_btnContainerMove) m_btnContainerMove->SetVisible(true, false);
    OnShowFinished();
}

// ---- actions ----------------------------------------------------------------------------------

void LosePopup::OnClickRetryRV() {
    // No ad provider: a rewarded offer is granted on the press.
    if (!CanClick()) return;
    CloseAndRetryOrReviveLevel();
}

void LosePopup::OnClickRetryFakeOrVIP() {
    if (!CanClick()) return;
    CloseAndRetryOrReviveLevel();
}

void LosePopup::OnClickSkipRV() {
    if (!CanClick()) return;
    CloseAndSkipLevel();
}

void LosePopup::OnClickSkipFakeOrVIP() {
    if (!CanClick()) return;
    CloseAndSkipLevel();
}

// Serves the next button too. It sets no choice flag, so HidePopupCR goes straight to the fade
// home.
void LosePopup::OnClickNoThanks() {
    SetCanClick(false);
    Close(kNoThanksCloseDelay, false);
}

// Clicks are blocked first, so a second press fails its CanClick check while the popup closes. The
// flag is set before Close because the hide routine acts on it.
void LosePopup::CloseAndRetryOrReviveLevel() {
    SetCanClick(false);
    m_retryOrReviveValidated = true;
    Close(kActionCloseDelay, false);
}

void LosePopup::CloseAndSkipLevel() {
    SetCanClick(false);
    m_skipValidated = true;
    Close(kActionCloseDelay, false);
}

// Results other than Failed and Rewarded change nothing.
void LosePopup::OnRetryRV(RewardedVideoEvent result) {
    if (result == RewardedVideoEvent::Failed) {
        SetCanClick(true);
    } else if (result == RewardedVideoEvent::Rewarded) {
        CloseAndRetryOrReviveLevel();
    }
}

void LosePopup::OnSkipRV(RewardedVideoEvent result) {
    if (result == RewardedVideoEvent::Failed) {
        SetCanClick(true);
    } else if (result == RewardedVideoEvent::Rewarded) {
        CloseAndSkipLevel();
    }
}

// ---- outcome ----------------------------------------------------------------------------------

engine::Routine LosePopup::HidePopupCR(float delay, bool instant) {
    (void)instant;
    SetCanClick(false);
    if (delay != 0) co_await engine::WaitForSeconds(delay);
    // Tested before the choice flags, so a popup closed after a revive neither revives again nor
    // leaves for the main panel.
    if (m_revived) {
        // Closed again (the back key) after the revive: the run is under way, nothing else happens.
        co_await m_hideDurationWFS;
        OnHideFinished();
        co_return;
    }
    // The flag is cleared as it is used, so one skip counts one level.
    if (m_skipValidated) {
        m_skipValidated = false;
        // The lost level counts as done, so the load below picks the one after it.
        if (GameManager* gm = GameManager::Instance()) gm->IncreaseLevelDoneCount();
    }
    if (m_retryOrReviveValidated) {
        m_retryOrReviveValidated = false;
        // Set for a retry or revive by any variant, so the next Init offers non-subscribers the
        // rewarded-video button instead of the free one.
        if (GameDatas* datas = ApplicationManager::datas()) datas->SetFakeRVRetryUsed(true);
        if (m_useReviveNotRetry) {
            if (m_windowMove) m_windowMove->SetVisible(false, false);
            // The window leaves first and the buttons follow a quarter of a second later.
            co_await engine::WaitForSeconds(kReviveSlideOutDelay);
            if (m_btnContainerMove) m_btnContainerMove->SetVisible(false, false);
            GamePanel* gamePanel = UIManager() ? UIManager()->GetPanel<GamePanel>() : nullptr;
            // Set before the run is handed back, so a close that comes in during the revive or the
            // wait below takes the short path above.
            m_revived = true;
            if (gamePanel) {
                gamePanel->Revive();
            } else {
                engine::Log::Error("LosePopup - no game panel to revive the run");
            }
            // The slide-out gets its time before the popup reports itself hidden.
            co_await m_hideDurationWFS;
            OnHideFinished();
            co_return;
        }
    }
    FadeToMainMenuAndLoadLevel();
}

void LosePopup::FadeToMainMenuAndLoadLevel() {
    ::Quillo::UI::AUIManager* manager = UIManager();
    if (!manager) {
        // Without a manager there is no fade to wait for, so the hide finishes and the level loads
        // right away.
        OnFadeInComplete();
        return;
    }
    // The callback may run after this method has returned, so it holds its own reference and tests
    // it before use.
    engine::Ref<LosePopup> self(this);
    manager->OpenPanelWithFade<MainPanel>([self] {
        if (self) self->OnFadeInComplete();
    });
}

// Finishes the hide that HidePopupCR left open on this path, then loads the level. A skip has
// already raised the done count by now, so the target is the following level.
void LosePopup::OnFadeInComplete() {
    OnHideFinished();
    if (GameManager* gm = GameManager::Instance()) gm->SetTargetLevelAndLoadLevel();
}

}  // namespace Quillo::Scene::MainScene::UI
