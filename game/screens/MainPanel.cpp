/*
 * Drives the home screen: it refreshes its blocks when enabled, animates them in and out, and
 * starts a run from the start button or a horizontal slide. ShowPanelCR blocks clicks, plays the
 * show and ends in OnShowFinished, which connects the slide and gives clicks back; HidePanelCR
 * blocks them again and plays the reverse. Starting a run drops the slide subscription and opens
 * the game panel, whether the start came from here or from the level start event. Blocks absent
 * from the layout are skipped, so the rest of the panel keeps working.
 */
#include "game/screens/MainPanel.h"

#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameConfig.h"
#include "game/core/GameDatas.h"
#include "game/core/GameManager.h"
#include "game/player/SlideArea.h"
#include "game/meta/ItemUnlockPopup.h"
#include "game/meta/ShopPanel.h"
#include "game/meta/SettingsPopup.h"
#include "game/screens/GamePanel.h"
#include "game/screens/LevelProgressionContainer.h"
#include "game/ui/AUIManager.h"
#include "game/ui/MoneyTopCanvas.h"
#include "game/ui/MoveAndFadeRectTransform.h"
#include "game/ui/PushButton.h"
#include "game/helpers/UITweens.h"

namespace Quillo::Scene::MainScene::UI {

namespace {
constexpr float kModalShowTime = 0.5f;
constexpr float kFadeHideTime = 0.3f;
constexpr float kContainerShowTime = 0.3f;
// A fixed wait at the end of the show, whatever the panel's own show duration.
constexpr float kShowSettleTime = 0.5f;
}  // namespace

bool MainPanel::Present(const engine::Component* block, const char* what) {
    if (block) return true;
    // The insert succeeds only for a name not seen before, so a missing block is logged once
    // although it is looked up on every show and hide.
    if (m_reportedFaults.insert(what).second) {
        engine::Log::Error(std::string("MainPanel - layout has no ") + what + ": that part of the panel is skipped");
    }
    return false;
}

// A missing block is logged, but one that is switched off is skipped silently, as a layout may do
// that on purpose.
bool MainPanel::Active(const engine::Component* block, const char* what) {
    return Present(block, what) && block->gameObject()->activeSelf();
}

// ---- creation ---------------------------------------------------------------------------------

void MainPanel::Awake() {
    // The reset below needs the backdrop's authored colour.
    if (m_modalImg) m_modalColor = m_modalImg->color();
    AUIPanel::Awake();
    // With slide-to-start the backdrop lets touches through to the slide area below the canvas.
    if (m_modalImg) m_modalImg->SetRaycastTarget(!m_useSlideAreaToStart);
    // The start button and the slide exclude each other: one flag turns the button off here and
    // makes OnShowFinished connect the slide.
    if (m_startBtn) m_startBtn->gameObject()->SetActive(!m_useSlideAreaToStart);
    if (m_startBtn) subscriptions += m_startBtn->onClick.Subscribe([this] { OnClickStartBtn(); });
    if (m_shopBtn) subscriptions += m_shopBtn->onClick.Subscribe([this] { OnClickShopBtn(); });
    if (m_settingsBtn) subscriptions += m_settingsBtn->onClick.Subscribe([this] { OnClickSettingsBtn(); });
    subscriptions += SettingsPopup::onPlayerNameChange.Subscribe([this] { UpdatePlayerInfos(); });
    // Coins won on the home screen (the daily gift) can make a purchase affordable.
    subscriptions += ApplicationManager::onSoftChange.Subscribe([this](std::uint64_t) {
        // An inactive panel can ignore the change, since OnEnable refreshes the notification
        // anyway.
        if (gameObject()->activeInHierarchy()) UpdateNotifications();
    });
    // A run started without this panel (the level check, a test) still puts the menu away for the HUD.
    subscriptions += GameManager::onLevelStart.Subscribe([this] {
        // A hidden menu, or one already on its way out, needs no second transition. The test for
        // the current panel below keeps this handler from replacing another panel that has since
        // been opened.
        if (!gameObject()->activeInHierarchy() || isHiding()) return;
        m_slideSubscription.Reset();
        if (auto* manager = UIManager(); manager && manager->currentPanel() == this) {
            manager->OpenPanel<GamePanel>(0, false, true, false, false, true);
        }
    });
    // Comes after the colour is stored, so the first show animates from a fully hidden state.
    ResetToHiddenValue();
}

void MainPanel::ResetToHiddenValue() {
    // A fade still running would overwrite the alpha set below.
    m_modalTween.Kill();
    if (m_modalImg) m_modalImg->SetColor({m_modalColor.r, m_modalColor.g, m_modalColor.b, 0.0f});
    SetContainerVisible(false, true);
    if (m_containerFadeCanvasGroup && m_containerFadeCanvasGroup->gameObject()->activeSelf()) {
        m_fadeContainerTween.Kill();
        m_containerFadeCanvasGroup->SetAlpha(0.0f);
    }
    if (Active(m_levelProgressionContainerMoveAndFade.get(), "world strip block")) {
        m_levelProgressionContainerMoveAndFade->SetVisible(false, true);
    }
    if (Active(m_playerContainerMoveAndFade.get(), "player block")) m_playerContainerMoveAndFade->SetVisible(false, true);
}

void MainPanel::OnEnable() {
    if (auto* manager = UIManager()) manager->SetCurrentPanelAsRoot();
    // The strip is redrawn on each enable, so levels finished since the last visit show up.
    if (Active(m_levelProgressionContainer.get(), "world strip")) m_levelProgressionContainer->UpdateProgress();
    UpdateMainMenuBtns();
    UpdateCurrentKeys();
    UpdatePlayerInfos();
    UpdateNotifications();
}

// ---- what the panel shows ---------------------------------------------------------------------

void MainPanel::UpdateMainMenuBtns() {
    const GameConfig::ApplicationConfig* app = appConfig();
    // Without a configuration the buttons keep the state they were authored with.
    if (!app) return;
    if (m_shopBtn) m_shopBtn->gameObject()->SetActive(app->enableShop);
    if (m_settingsBtn) m_settingsBtn->gameObject()->SetActive(app->enableSettings);
}

void MainPanel::UpdateCurrentKeys() {
    const GameDatas* datas = gameData();
    const int keys = datas ? datas->keyCount() : 0;
    for (std::size_t i = 0; i < m_keyImgArray.size(); ++i) {
        // The index starts at zero, so with 2 keys icons 0 and 1 are on and icon 2, which needs 3,
        // is off. Missing save data counts as no keys.
        if (m_keyImgArray[i]) m_keyImgArray[i]->SetEnabled(keys >= static_cast<int>(i) + 1);
    }
}

void MainPanel::UpdatePlayerInfos() {
    if (!Active(m_playerContainerMoveAndFade.get(), "player block")) return;
    const GameDatas* datas = gameData();
    if (!datas) return;
    if (m_playerNameText) m_playerNameText->SetText(datas->playerName());
    // The rank is the progression itself; the game panel's versus display shows it plus one.
    if (m_playerRankText) m_playerRankText->SetText("RANK " + std::to_string(datas->levelProgression()));
}

void MainPanel::UpdateNotifications() {
    const GameDatas* datas = gameData();
    // Without save data the notification is left as it is rather than hidden.
    if (!m_shopBtn || !datas) return;
    if (datas->HasShopPurchaseAvailable()) {
        m_shopBtn->ShowNotification("!");
    } else {
        m_shopBtn->HideNotification();
    }
}

// ---- show and hide ----------------------------------------------------------------------------

void MainPanel::FadeModal(float alpha, float duration) {
    // Killing the old fade first keeps a show and a hide in quick succession from pulling the
    // alpha two ways.
    m_modalTween.Kill();
    if (!m_modalImg) return;
    // A zero duration, used for instant changes, sets the colour directly with the stored red,
    // green and blue.
    if (duration <= 0) {
        m_modalImg->SetColor({m_modalColor.r, m_modalColor.g, m_modalColor.b, alpha});
    } else {
        m_modalTween = ::Quillo::UI::UITweens::DOFade(m_modalImg.get(), alpha, duration).SetEase(engine::Ease::Linear);
    }
}

void MainPanel::FadeContainer(float alpha, float duration) {
    // An inactive group is left alone, its alpha and any fade included.
    if (!m_containerFadeCanvasGroup || !m_containerFadeCanvasGroup->gameObject()->activeSelf()) return;
    m_fadeContainerTween.Kill();
    if (duration <= 0) {
        m_containerFadeCanvasGroup->SetAlpha(alpha);
    } else {
        m_fadeContainerTween = ::Quillo::UI::UITweens::DOFade(m_containerFadeCanvasGroup.get(), alpha, duration)
                                   .SetEase(engine::Ease::Linear);
    }
}

// Puts the game in the InMenu state at once, before any delay; OnClickStartBtn accepts a start in
// no other state.
engine::Routine MainPanel::ShowPanelCR(float delay, bool instant) {
    if (GameManager* gm = GameManager::Instance()) gm->SetGameState(GameManager::GameState::InMenu);
    // Nothing starts while the panel animates in, a replayed show included (its slide subscription
    // stays from the last one).
    SetCanClick(false);
    if (delay != 0) co_await engine::WaitForSeconds(delay);
    if (auto* manager = UIManager()) manager->ShowTopCanvas<MoneyTopCanvas>();
    // Fades to the authored alpha rather than to 1, so a translucent backdrop keeps its look.
    FadeModal(m_modalColor.a, instant ? 0.0f : kModalShowTime);
    // Raises the menu camera's priority for as long as the panel is up; HidePanelCR sets it back
    // to 0.
    if (m_mainMenuVCam) m_mainMenuVCam->priority = kMenuCameraPriority;
    SetContainerVisible(true, instant);
    FadeContainer(1.0f, instant ? 0.0f : kContainerShowTime);
    if (Active(m_levelProgressionContainerMoveAndFade.get(), "world strip block")) {
        m_levelProgressionContainerMoveAndFade->SetVisible(true, instant);
    }
    if (Active(m_playerContainerMoveAndFade.get(), "player block")) m_playerContainerMoveAndFade->SetVisible(true, instant);
    if (!instant) co_await engine::WaitForSeconds(kShowSettleTime);
    OnShowFinished();
}

void MainPanel::OnShowFinished() {
    const GameConfig::ApplicationConfig* app = appConfig();
    GameDatas* datas = gameData();
    // The gift needs the configuration switch, save data and an unclaimed day; if one is missing,
    // the show simply goes on.
    if (app && app->enableDailyGift && datas && datas->hasDailyGiftAvailable()) {
        // Stamped first: closing the popup without claiming still uses up the day's gift.
        datas->UpdateLastDailyGiftDate();
        LaunchOneTimeOffer();
    }
    // One subscription at most, however often the panel shows (the shop's home button shows it again).
    if (m_useSlideAreaToStart && Present(m_slideArea.get(), "slide area") && !m_slideSubscription.connected()) {
        // A slide goes through the same handler as the start button, so it meets the same checks
        // before a run starts.
        m_slideSubscription = m_slideArea->onHorizontalSlideAction.Subscribe([this] { OnClickStartBtn(); });
    }
    // Comes last, so neither a button nor a slide acts until the show has settled.
    SetCanClick(true);
}

engine::Routine MainPanel::HidePanelCR(float delay, bool instant) {
    // Blocked before the delay, so a press during the wait cannot open another panel or start a
    // run.
    SetCanClick(false);
    if (delay != 0) co_await engine::WaitForSeconds(delay);
    if (auto* manager = UIManager()) manager->HideTopCanvas<MoneyTopCanvas>();
    FadeModal(0.0f, instant ? 0.0f : kFadeHideTime);
    if (m_mainMenuVCam) m_mainMenuVCam->priority = 0;
    SetContainerVisible(false, instant);
    FadeContainer(0.0f, instant ? 0.0f : kFadeHideTime);
    if (Active(m_levelProgressionContainerMoveAndFade.get(), "world strip block")) {
        m_levelProgressionContainerMoveAndFade->SetVisible(false, instant);
    }
    if (Active(m_playerContainerMoveAndFade.get(), "player block")) m_playerContainerMoveAndFade->SetVisible(false, instant);
    // The wait applies to an instant hide as well, so OnHideFinished comes after the hide duration
    // either way.
    co_await m_hideDurationWFS;
    OnHideFinished();
}

// ---- buttons ----------------------------------------------------------------------------------

void MainPanel::LaunchOneTimeOffer() {
    GameDatas* datas = gameData();
    // The content is null when there is no save data or nothing is left to unlock; the popup is
    // opened with it all the same.
    const UnlockableContent* content =
        datas && datas->HasRandomUnlockableContentRemaining() ? datas->SelectRandomUnlockableContent().content : nullptr;
    ::Quillo::UI::AUIManager* manager = UIManager();
    // Init is called only if the manager really returned a popup.
    if (auto* popup = manager ? manager->OpenPopup<ItemUnlockPopup>(0, false) : nullptr) {
        popup->Init(ClaimType::Shop, content, manager, true, false);
    }
}

// The player can slide at any time, so a start that comes too early is dropped without a message
// and the next press or slide tries again.
void MainPanel::OnClickStartBtn() {
    GameManager* gm = GameManager::Instance();
    // A run needs its level, loaded and waiting in the menu, and the panel done showing.
    if (!CanClick() || !gm || gm->inLoading() || !gm->currentLevel() ||
        gm->gameState() != GameManager::GameState::InMenu) {
        return;
    }
    // Dropped before the panel changes, so further slides, now meant for the run, do not reach
    // this handler. OnShowFinished connects it again on the next show.
    if (m_useSlideAreaToStart) m_slideSubscription.Reset();
    if (auto* manager = UIManager()) manager->OpenPanel<GamePanel>(0, false, true, false, false, true);
    gm->StartGame();
}

void MainPanel::OnClickShopBtn() {
    // Refuses presses while the panel animates in or out, when clicks are blocked.
    if (!CanClick()) return;
    if (auto* manager = UIManager()) manager->OpenPanel<ShopPanel>(0, false, true, false, false, true);
}

void MainPanel::OnClickSettingsBtn() {
    if (!CanClick()) return;
    // Settings open as a popup above this panel, whereas the shop is opened as a panel.
    if (auto* manager = UIManager()) manager->OpenPopup<SettingsPopup>(0, false);
}

}  // namespace Quillo::Scene::MainScene::UI
