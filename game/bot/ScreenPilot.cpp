/*
 * Plays the menus between runs by sending synthetic pointer events to real buttons. Each Update
 * looks at the active popup first and otherwise at the current panel, and hands it to the one
 * handler that knows its type. The handlers share a single wait timer, kept by Ready, which must
 * run out on a screen or button before it is pressed and is cleared after a press. Choices that
 * should hold for a whole visit, such as declining a win offer or going to the shop, are drawn
 * once and kept in members until the screen changes.
 */
#include "game/bot/ScreenPilot.h"

#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/ui/ASceneManager.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameManager.h"
#include "game/bot/AutoPlayer.h"
#include "game/meta/BonusCard.h"
#include "game/meta/BonusCardsPanel.h"
#include "game/meta/ChestBehaviour.h"
#include "game/meta/ChestRoomPanel.h"
#include "game/meta/ItemUnlockPopup.h"
#include "game/meta/ShopPanel.h"
#include "game/meta/ShopTabBtn.h"
#include "game/meta/SkinBtn.h"
#include "game/core/GameDatas.h"
#include "game/screens/LosePopup.h"
#include "game/screens/MainPanel.h"
#include "game/screens/RewardGaugeMultiplier.h"
#include "game/screens/WinPanel.h"
#include "game/ui/AUIManager.h"
#include "game/ui/PushButton.h"

namespace Quillo::Scene::MainScene::UI {

using ::Quillo::UI::PushButton;

namespace {
// A screen that is still fading in is not read yet.
constexpr float kShownAlpha = 0.99f;

// Walks up from child through its parents, so an object also counts as being under itself.
bool IsUnder(const engine::GameObject* child, const engine::GameObject* parent) {
    for (const engine::Transform* t = child ? child->transform() : nullptr; t; t = t->parent()) {
        if (t->gameObject() == parent) return true;
    }
    return false;
}
}  // namespace

// True only when a press at the button's centre would land on it: active, interactable, nearly
// opaque through its canvas groups, and with nothing drawn over that point.
bool ScreenPilot::CanTap(const PushButton* button) {
    if (!button || !button->gameObject()->activeInHierarchy() || !button->isInteractable()) return false;
    if (engine::ui::CanvasGroup::Effective(button->gameObject()).alpha < kShownAlpha) return false;
    auto* rect = button->rectTransform();
    if (!rect) return false;
    // The canvases are updated before the rectangle is read, so that the point tested comes from
    // the current layout.
    engine::ui::UISystem::Get().UpdateCanvases();
    const engine::ui::Graphic* hit = engine::ui::EventSystem::Get().RaycastTopmost(rect->GetScreenRect().center());
    // The topmost graphic may be a child of the button, such as its label, so any descendant
    // counts as a hit.
    return hit && IsUnder(hit->gameObject(), button->gameObject());
}

// Sends down and up at the same point within one call. True means the events were sent; counting
// the press and restarting the wait are left to the caller.
bool ScreenPilot::Tap(const PushButton* button) {
    if (!CanTap(button)) return false;
    // CanTap has already made sure that the rect exists.
    const glm::vec2 at = button->rectTransform()->GetScreenRect().center();
    engine::ui::EventSystem& events = engine::ui::EventSystem::Get();
    events.InjectPointerDown(kPointerId, at);
    events.InjectPointerUp(kPointerId, at);
    return true;
}

::Quillo::UI::AUIManager* ScreenPilot::UIManager() const {
    ASceneManager* scene = Scene::ASceneManager::currentSceneManager();
    return scene ? scene->UI() : nullptr;
}

// Tells whether the same screen has been asked about for at least pressDelay. A different pointer
// restarts the clock: with a delay of 0.5, a screen first passed at 10.0 is ready from 10.5.
// Passing null forgets the screen, so the next one waits in full. The pointer is only compared,
// never followed.
bool ScreenPilot::Ready(const void* screen) {
    const double now = engine::Time::time();
    if (screen != m_readyScreen) {
        m_readyScreen = screen;
        m_readySince = now;
    }
    return now - m_readySince >= pressDelay;
}

void ScreenPilot::Note(const char* how) {
    if (m_autoPlayer) m_autoPlayer->NoteRunExit(how);
}

void ScreenPilot::Update() {
    ::Quillo::UI::AUIManager* ui = UIManager();
    if (!ui) return;
    if (::Quillo::UI::AUIPopup* popup = ui->activePopup()) {
        if (auto* lose = dynamic_cast<LosePopup*>(popup)) {
            OnLosePopup(*lose);
        } else if (auto* unlock = dynamic_cast<ItemUnlockPopup*>(popup)) {
            OnItemUnlockPopup(*unlock);
        } else {
            // A popup with no handler still blocks the panel beneath it, and clears the wait.
            Ready(nullptr);
        }
        return;
    }
    ::Quillo::UI::AUIPanel* current = ui->currentPanel();
    if (auto* win = dynamic_cast<WinPanel*>(current)) {
        OnWinPanel(*win);
        return;
    }
    // Reached only with no popup up, so a popup over the win panel does not make it draw its plan
    // again.
    m_winPlanFor = nullptr;
    if (auto* panel = dynamic_cast<MainPanel*>(current)) {
        OnMainPanel(*panel);
        return;
    }
    m_homePlanned = false;
    if (auto* shop = dynamic_cast<ShopPanel*>(current)) {
        OnShop(*shop);
    } else if (auto* room = dynamic_cast<ChestRoomPanel*>(current)) {
        OnChestRoom(*room);
    } else if (auto* cards = dynamic_cast<BonusCardsPanel*>(current)) {
        OnBonusCards(*cards);
    } else {
        Ready(nullptr);
    }
}

// Presses the first button in the list that can be tapped, so the order given is the order of
// preference. Success clears the wait, which spaces out presses on the same screen.
bool ScreenPilot::TapFirst(std::initializer_list<const PushButton*> buttons) {
    for (const PushButton* b : buttons) {
        if (!Tap(b)) continue;
        ++m_presses;
        Ready(nullptr);
        return true;
    }
    return false;
}

void ScreenPilot::OnItemUnlockPopup(ItemUnlockPopup& popup) {
    // Ready comes last, so the wait begins only once the popup has finished showing.
    if (!popup.CanClick() || popup.isShowing() || popup.isHiding() || !Ready(&popup)) return;
    TapFirst({popup.m_simpleClaimBtn.get(), popup.m_claimVIPBtn.get(), popup.m_claimRVBtn.get()});
}

void ScreenPilot::OnWinPanel(WinPanel& panel) {
    // While the panel is current but inactive the plan is drawn anew on each call; the last one
    // drawn before it becomes active is kept.
    if (m_winPlanFor != &panel || !panel.gameObject()->activeInHierarchy()) {
        // A new win: decide how it is collected.
        m_winPlanFor = &panel;
        m_winDeclines = m_random.value() < noThanksShare;
        m_sweepWait = m_random.Range(0.2f, 2.2f);
        m_sweepSince = -1;
        Ready(nullptr);
    }
    if (!panel.CanClick() || panel.paid()) return;
    if (TapFirst({panel.m_normalCollectBtn.get(), panel.m_VIPCollectBtn.get()})) return;
    // A declining win taps nothing but the refusal for as long as the multiplier button is
    // tappable, returning even when the refusal cannot be tapped yet.
    if (m_winDeclines && CanTap(panel.m_RVMultiplyCollectBtn.get())) {
        TapFirst({panel.m_noThanksBtn.get()});
        return;
    }
    const RewardGaugeMultiplier* gauge = panel.m_RVMultiplierManager.get();
    if (!gauge || !gauge->isLooping()) return;
    const double now = engine::Time::time();
    // The wait counts from the first call that finds the gauge looping: seen at 10.0 with a wait
    // of 1.5, it is stopped from 11.5 on.
    if (m_sweepSince < 0) m_sweepSince = now;
    if (now - m_sweepSince < m_sweepWait) return;
    TapFirst({panel.m_FakeRVMultiplyCollectBtn.get(), panel.m_RVMultiplyCollectBtn.get(), panel.m_noThanksBtn.get()});
}

void ScreenPilot::OnChestRoom(ChestRoomPanel& room) {
    if (!room.CanClick() || room.leaving() || !Ready(&room)) return;
    if (room.remainingKeys() > 0) {
        std::vector<const PushButton*> closed;
        for (const auto& chest : room.m_chestBehaviours) {
            if (chest && !chest->isRevealed() && CanTap(chest->m_button.get())) closed.push_back(chest->m_button.get());
        }
        if (closed.empty()) return;
        // The index relies on the integer Range leaving out its upper bound.
        TapFirst({closed[static_cast<std::size_t>(m_random.Range(0, static_cast<int>(closed.size())))]});
        return;
    }
    TapFirst({room.m_rewardedKeysButton.get(), room.m_noThanksBtn.get()});
}

void ScreenPilot::OnBonusCards(BonusCardsPanel& cards) {
    if (!cards.CanClick() || cards.leaving() || !Ready(&cards)) return;
    if (!cards.drawn()) {
        const auto& deck = cards.m_bonusCardArray;
        if (deck.empty()) return;
        const BonusCard* card = deck[static_cast<std::size_t>(m_random.Range(0, static_cast<int>(deck.size())))].get();
        // If this card cannot be tapped the wait stays run out, so the next call draws another.
        if (card) TapFirst({card->m_mainCardPushBtn.get()});
        return;
    }
    if (TapFirst({cards.m_getBtn.get()})) return;
    // The other cards' offers, one at a time, then on.
    for (const auto& card : cards.m_bonusCardArray) {
        if (card && !card->isClaimed && TapFirst({card->m_AnotherCardFreeRVBtn.get()})) return;
    }
    TapFirst({cards.m_continueBtn.get()});
}

void ScreenPilot::OnMainPanel(MainPanel& panel) {
    const GameManager* gm = GameManager::Instance();
    const bool ready = gm && !gm->inLoading() && gm->currentLevel() && gm->gameState() == GameManager::GameState::InMenu &&
                       panel.gameObject()->activeInHierarchy() && panel.CanClick() && !panel.isShowing() &&
                       !panel.isHiding();
    if (!ready) {
        Ready(nullptr);
        return;
    }
    if (!m_homePlanned) {
        // Decided once per visit of the home screen.
        const GameDatas* datas = ApplicationManager::datas();
        m_homePlanned = true;
        const bool affordable = datas && datas->HasShopPurchaseAvailable();
        // Now and then, and never passed by more than twice running.
        m_visitShop = affordable && (m_random.value() < shopVisitShare || m_shopVisitsPassed >= 2);
        // Only visits with something affordable count. After two passed in a row the counter is 2
        // and the third goes to the shop; going there sets it back to 0.
        if (affordable) m_shopVisitsPassed = m_visitShop ? 0 : m_shopVisitsPassed + 1;
        m_boughtThisVisit = false;
    }
    if (!Ready(&panel)) return;
    if (m_visitShop && TapFirst({panel.m_shopBtn.get()})) {
        m_visitShop = false;
        return;
    }
    if (panel.m_useSlideAreaToStart) return;
    if (Tap(panel.m_startBtn.get())) ++m_presses;
    // Cleared even when the tap failed, so a blocked start button is tried again after a full
    // wait.
    Ready(nullptr);
}

void ScreenPilot::OnShop(ShopPanel& shop) {
    if (!shop.CanClick() || shop.isShowing() || shop.isHiding() || !Ready(&shop)) return;
    for (const auto& button : shop.skinBtns()) {
        // Nothing is pressed, not even home, while an unlock is still running.
        if (button && button->unlocking()) return;
    }
    const GameDatas* datas = ApplicationManager::datas();
    if (!m_boughtThisVisit && datas) {
        if (TapFirst({shop.m_randomBuyBtn.get()})) {
            // One purchase per visit: from here on the handler goes straight to the home button.
            m_boughtThisVisit = true;
            return;
        }
        // Another tab may hold what the coins can buy.
        for (const auto& tab : shop.tabBtns()) {
            if (tab && tab->typeIndex() != shop.currentTabIndex() &&
                datas->HasShopPurchaseAvailable(static_cast<UnlockableContentType>(tab->typeIndex())) &&
                TapFirst({tab->m_pushBtn.get()})) {
                return;
            }
        }
    }
    TapFirst({shop.m_homeBtn.get()});
}

void ScreenPilot::OnLosePopup(LosePopup& popup) {
    if (!popup.CanClick() || popup.isShowing() || popup.isHiding()) {
        Ready(nullptr);
        return;
    }
    // Each button is read for a moment once it shows, as a player would.
    auto press = [this](const PushButton* button, const char* exit) {
        // The wait is tied to the button rather than the popup, so a button that appears later
        // gets its own full delay.
        if (!Ready(button)) return;
        if (!Tap(button)) return;
        ++m_presses;
        if (exit) Note(exit);
        Ready(nullptr);
    };
    if (offersToTake > 0) {
        struct Offer {
            const engine::Ref<PushButton>& button;
            const char* exit;  // null: the run goes on
        };
        const Offer offers[] = {{popup.m_reviveFakeRVBtn, nullptr}, {popup.m_reviveRVBtn, nullptr},
                                {popup.m_reviveVIPBtn, nullptr},   {popup.m_retryFakeRVBtn, "retry"},
                                {popup.m_retryRVBtn, "retry"},     {popup.m_retryVIPBtn, "retry"},
                                {popup.m_skipFakeRVBtn, "skip"},   {popup.m_skipRVBtn, "skip"},
                                {popup.m_skipVIPBtn, "skip"}};
        for (const Offer& offer : offers) {
            if (!CanTap(offer.button.get())) continue;
            const int before = m_presses;
            press(offer.button.get(), offer.exit);
            // The press counter tells a real tap from a wait still running, so an offer is used up
            // only when it was tapped.
            if (m_presses != before) --offersToTake;
            // Stops at the first tappable offer even while waiting; going on to the next button
            // would restart the clock each time.
            return;
        }
    }
    // The offer is used up (or there is none): leave, once the way out shows.
    if (CanTap(popup.m_noThanksBtn.get())) {
        press(popup.m_noThanksBtn.get(), "noThanks");
    } else if (CanTap(popup.m_nextBtn.get())) {
        press(popup.m_nextBtn.get(), "next");
    } else {
        Ready(nullptr);
    }
}

}  // namespace Quillo::Scene::MainScene::UI
