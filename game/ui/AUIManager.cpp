/*
 * Keeps a scene's panels, popups and top canvases in maps keyed by run-time type, and decides
 * which of them is shown. Awake fills the maps, after which requests by type or pointer go through
 * them. One panel is current and the types it replaced wait in a history that Back walks; one
 * popup is active while later requests queue until it closes. Popups report opening and closing
 * through static events, and those handlers, not the open calls, keep the active popup and the
 * queue in step.
 */
#include "game/ui/AUIManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/ui/ASceneManager.h"
#include "game/presentation/FXManager.h"
#include "game/ui/AUIPanel.h"
#include "game/ui/AUIPopup.h"
#include "game/ui/AUITopCanvas.h"
#include "game/utils/ClassName.h"
#include "game/ui/ProcessingPopup.h"

namespace Quillo::UI {

using engine::Log;

namespace {
// Matches the exact type only, so asking for a base class finds nothing. A miss is silent here;
// the Get methods add the log line.
template <typename V>
V* Lookup(const AUIManager::Registry<V>& map, std::type_index type) {
    auto it = map.find(type);
    return it == map.end() ? nullptr : it->second.get();
}
}  // namespace

void AUIManager::SetSceneManager(Scene::ASceneManager* manager) { m_sceneManager = manager; }

// typeid on the object itself gives the derived manager's name, so log lines tell which scene's UI
// they concern.
std::string AUIManager::FullName() const { return Utils::FullClassName(typeid(*this)); }

void AUIManager::Missing(std::string_view what, std::type_index type) const {
    Log::Error(FullName() + " - Do not have " + std::string(what) + " [" + Utils::FullClassName(type) + "].");
}

// ---- creation -------------------------------------------------------------------------------

void AUIManager::Awake() {
    // A class listed twice stops the creation there, as a failed registration would.
    auto twice = [this](const char* what, std::type_index type) {
        Log::Error(FullName() + " - " + what + " [" + Utils::FullClassName(type) + "] is registered twice.");
    };
    for (auto& panel : m_panels) {
        if (!panel) continue;
        // emplace leaves the first entry in place and reports the duplicate through second. The
        // return then ends Awake: m_created stays false and the back key subscriptions below are
        // not made.
        if (!m_panelMap.emplace(panel->GetType(), panel).second) return twice("Panel", panel->GetType());
        panel->SetUIManager(this);
        panel->gameObject()->SetActive(false);
    }
    m_previousPanels.Clear();

    for (auto& popup : m_popups) {
        if (!popup) continue;
        if (!m_popupMap.emplace(popup->GetType(), popup).second) return twice("Popup", popup->GetType());
        popup->SetUIManager(this);
        popup->gameObject()->SetActive(false);
    }
    // The events are static and carry popups of other managers too, which is why both handlers
    // first check that the popup is in this manager's map.
    m_popupOpenedSubscription = AUIPopup::onPopupOpened.Subscribe([this](AUIPopup* p) { SetActivePopup(p); });
    m_popupClosedSubscription = AUIPopup::onPopupClosed.Subscribe([this](AUIPopup* p) { OnPopupClosed(p); });

    for (auto& top : m_topCanvases) {
        if (!top) continue;
        if (!m_topCanvasMap.emplace(top->GetType(), top).second) return twice("TopCanvas", top->GetType());
        // Top canvases keep their authored active state, unlike the panels and popups above.
        top->SetUIManager(this);
    }
    m_canvas = GetComponent<engine::ui::Canvas>();

    // The back key arrives from the platform (Input) or through the UI event system; either way
    // it is handled once, in this frame's Update.
    subscriptions += engine::Input::onBackKey.Subscribe([this] { m_backPressed = true; });
    subscriptions += engine::ui::EventSystem::Get().backKeyPressed.Subscribe([this] { m_backPressed = true; });
    m_created = true;
}

void AUIManager::OnDestroy() {
    // The handlers capture this, so they must not outlive the manager on a static event.
    m_popupOpenedSubscription.Reset();
    m_popupClosedSubscription.Reset();
}

void AUIManager::Update() {
    if (!m_backPressed) return;
    // Cleared before Back runs, so a press raised during it is kept for the next Update.
    m_backPressed = false;
    Back(false);
}

// ---- panels ---------------------------------------------------------------------------------

AUIPanel* AUIManager::GetPanel(std::type_index type) const {
    AUIPanel* panel = Lookup(m_panelMap, type);
    if (!panel) Missing("panel", type);
    return panel;
}

// Only the type of the argument counts: the instance registered for that type is the one opened.
AUIPanel* AUIManager::OpenPanel(AUIPanel* panel, float showDelay, bool showInstant, bool pushHistory, bool additive,
                                bool closePreviousInstant, bool closeAndOpenSimultaneous) {
    if (!panel) return nullptr;
    return OpenPanel(panel->GetType(), showDelay, showInstant, pushHistory, additive, closePreviousInstant,
                     closeAndOpenSimultaneous);
}

AUIPanel* AUIManager::OpenPanel(std::type_index type, float showDelay, bool showInstant, bool pushHistory,
                                bool additive, bool closePreviousInstant, bool closeAndOpenSimultaneous) {
    AUIPanel* panel = GetPanel(type);
    if (!panel) return nullptr;

    if (AUIPanel* current = currentPanel()) {
        // An additive open, or one without history, leaves the current panel open at this point.
        if (!additive && pushHistory) current->Close(0, closePreviousInstant);
        // History holds types rather than panels; ReOpenPreviousPanel looks them up again.
        if (pushHistory) m_previousPanels.Push(current->GetType());
        if (!closePreviousInstant && !closeAndOpenSimultaneous) {
            // The new panel waits for the current one to finish hiding.
            engine::Ref<AUIManager> self(this);
            // The objects may be gone by the time the hide ends, so the callback holds references
            // and tests them before use.
            engine::Ref<AUIPanel> next(panel);
            engine::Ref<AUIPanel> previous(current);
            current->OnCloseAnimationFinishedAction += [self, next, previous, showDelay, showInstant] {
                // Cleared so that the next time the old panel closes, this opening is not
                // repeated.
                if (previous) previous->OnCloseAnimationFinishedAction.Clear();
                if (!self || !next) return;
                self->m_currentPanel = next;
                next->gameObject()->SetActive(true);
                next->ShowPanel(showDelay, showInstant);
                onScreenShown.Raise(next->GetType());
            };
            // The caller gets the panel before this opening has activated it or made it current.
            return panel;
        }
    } else {
        // The first panel opened while none is current becomes the root.
        m_rootPanel = panel;
    }
    // Current before it is enabled: a panel that makes itself the root when enabled (the home
    // screen) must find itself current, not the panel it replaces or none.
    m_currentPanel = panel;
    panel->gameObject()->SetActive(true);
    panel->ShowPanel(showDelay, showInstant);
    onScreenShown.Raise(panel->GetType());
    return panel;
}

// The swap happens in a callback that runs once the fade-in has covered the screen. The returned
// panel is therefore usually not open yet, except without an FXManager, where the swap is
// immediate.
AUIPanel* AUIManager::OpenPanelWithFade(std::type_index type, std::function<void()> onFadeInComplete, float showDelay,
                                        bool showInstantAfterFade, bool pushHistory) {
    AUIPanel* panel = GetPanel(type);
    if (!panel) return nullptr;
    engine::Ref<AUIManager> self(this);
    auto covered = [self, type, onFadeInComplete = std::move(onFadeInComplete), showInstantAfterFade, pushHistory] {
        if (!self) return;
        // The delay is 0 because showDelay was handed to the fade-in. The last two flags skip the
        // wait for the old panel to hide, so the new one is current before onFadeInComplete and
        // FadeOut run.
        self->OpenPanel(type, 0, showInstantAfterFade, pushHistory, false, true, true);
        if (onFadeInComplete) onFadeInComplete();
        if (FXManager* fx = FXManager::Instance()) fx->FadeOut();
    };
    FXManager* fx = FXManager::Instance();
    if (!fx) {
        Log::Warning(FullName() + " - No FXManager: opening [" + Utils::FullClassName(type) + "] without the fade.");
        covered();
        return panel;
    }
    // Added before FadeIn is called, so a fade that finishes at once still finds it.
    FXManager::onFadeInFinishedAction += std::move(covered);
    fx->FadeIn(showDelay);
    return panel;
}

// Only activates the object: the current panel, the history and onScreenShown are not involved, so
// Back does not return from it.
AUIPanel* AUIManager::OpenPanelAllTime(std::type_index type) {
    AUIPanel* panel = GetPanel(type);
    if (panel) panel->gameObject()->SetActive(true);
    return panel;
}

void AUIManager::ClosePanel(std::type_index type) {
    AUIPanel* panel = GetPanel(type);
    if (!panel) return;
    // With no history there is nothing to go back to, so closing the current panel would leave the
    // screen empty.
    if (m_previousPanels.Count() == 0 && panel == currentPanel()) {
        Log::Warning(FullName() + " - You attempting to close manually the root panel");
        return;
    }
    if (panel->gameObject()->activeSelf()) panel->Close(0, false);
    // Taken out of the history so that Back does not return to a panel closed by hand.
    // m_currentPanel is not changed here.
    m_previousPanels.Remove(type);
}

// With history [A] and B current, B is closed, A is popped and becomes current. With an empty
// history ClosePanel refuses and the root stays open.
void AUIManager::ReOpenPreviousPanel() {
    if (AUIPanel* current = currentPanel()) ClosePanel(current->GetType());
    if (m_previousPanels.Count() == 0) return;
    AUIPanel* previous = Lookup(m_panelMap, m_previousPanels.Pop());
    if (!previous) return;
    // The panel is only activated; ShowPanel and onScreenShown are not run for a return.
    if (!previous->gameObject()->activeSelf()) previous->gameObject()->SetActive(true);
    m_currentPanel = previous;
}

// Forgets the way here, so the next Back that reaches the panels calls OnLeaveRootPanel.
void AUIManager::SetCurrentPanelAsRoot() {
    m_previousPanels.Clear();
    m_rootPanel = m_currentPanel;
}

// One press is spent on the first thing that can take it: the processing popup, then the active
// popup, then the panels. force overrides only the panel's refusal, not the popups' precedence.
void AUIManager::Back(bool force) {
    if (m_processingPopup && m_processingPopup->gameObject()->activeSelf()) {
        CloseProcessingPopup();
        return;
    }
    if (AUIPopup* popup = activePopup()) {
        popup->OnBackAction();
        // A popup that is not closable stays open, yet the press is still used up and does not
        // reach the panel below.
        CloseActivePopup(false);
        return;
    }
    // The panel's OnBackAction runs even when force is set, since it is evaluated first; returning
    // false vetoes an unforced back.
    if (AUIPanel* current = currentPanel(); current && !current->OnBackAction() && !force) return;
    if (m_previousPanels.Count() == 0) {
        OnLeaveRootPanel();
    } else {
        OnBackPreviousPanel();
    }
}

// ---- popups ---------------------------------------------------------------------------------

AUIPopup* AUIManager::GetPopup(std::type_index type) const {
    AUIPopup* popup = Lookup(m_popupMap, type);
    if (!popup) Missing("popup", type);
    return popup;
}

bool AUIManager::IsQueued(const AUIPopup* popup) const {
    return std::any_of(m_succesivePopups.begin(), m_succesivePopups.end(),
                       [popup](const engine::Ref<AUIPopup>& p) { return p.get() == popup; });
}

AUIPopup* AUIManager::OpenPopup(AUIPopup* popup, float showDelay, bool showInstant) {
    if (!popup) return nullptr;
    return OpenPopup(popup->GetType(), showDelay, showInstant);
}

AUIPopup* AUIManager::OpenPopup(std::type_index type, float showDelay, bool showInstant) {
    AUIPopup* popup = GetPopup(type);
    if (!popup) return nullptr;
    AUIPopup* active = activePopup();
    // With A active, a first request for B is queued and B opens when A closes. Its showDelay and
    // showInstant are not stored: a queued popup opens with 0 and false.
    if (active && active != popup && !IsQueued(popup)) {
        m_succesivePopups.emplace_back(popup);
        return popup;
    }
    // Asking again for a queued popup shows it now; its enabling closes the active one.
    return ShowPopupNow(popup, showDelay, showInstant);
}

// Does not set m_activePopup itself; SetActivePopup does that when the popup announces its
// opening.
AUIPopup* AUIManager::ShowPopupNow(AUIPopup* popup, float showDelay, bool showInstant) {
    if (!popup->gameObject()->activeSelf()) popup->gameObject()->SetActive(true);
    popup->ShowPopup(showDelay, showInstant);
    onScreenShown.Raise(popup->GetType());
    return popup;
}

void AUIManager::SetActivePopup(AUIPopup* popup) {
    if (!popup || Lookup(m_popupMap, popup->GetType()) != popup) return;
    // Only one popup is active at a time, so the one being replaced is asked to close, whether or
    // not it is closable.
    if (AUIPopup* active = activePopup(); active && active != popup) active->Close(0, false);
    m_activePopup = popup;
}

void AUIManager::OnPopupClosed(AUIPopup* popup) {
    if (!popup || Lookup(m_popupMap, popup->GetType()) != popup) return;
    // A popup that finishes closing after another took over must not clear the newer one.
    if (m_activePopup == popup) m_activePopup.reset();
    // While this canvas itself goes away nothing is reopened.
    if (!isActiveAndEnabled()) return;
    popup->gameObject()->SetActive(false);
    // A current panel that was deactivated behind the popup is brought back.
    if (AUIPanel* current = currentPanel(); current && !current->gameObject()->activeSelf()) {
        current->gameObject()->SetActive(true);
    }
    while (!m_succesivePopups.empty()) {
        engine::Ref<AUIPopup> next = m_succesivePopups.front();
        // Removed before it is shown, because showing raises events whose handlers may change the
        // queue. Entries whose popup is gone are skipped, and the first live one ends the loop, so
        // each close opens at most one.
        m_succesivePopups.erase(m_succesivePopups.begin());
        if (next) {
            ShowPopupNow(next.get(), 0, false);
            break;
        }
    }
}

void AUIManager::CloseActivePopup(bool forceClose) {
    AUIPopup* active = activePopup();
    if (!active || (!active->IsClosable() && !forceClose)) return;
    active->Close(0, false);
    // Released at once rather than when the hide ends, so a popup requested during the hide opens
    // directly instead of being queued.
    m_activePopup.reset();
}

// Does not ask IsClosable, so code can close a popup that the back key cannot. The popup need not
// be the active one.
void AUIManager::ClosePopup(std::type_index type, float delay, bool instant) {
    AUIPopup* popup = GetPopup(type);
    if (!popup) return;
    if (popup->gameObject()->activeSelf()) popup->Close(delay, instant);
    if (m_activePopup == popup) m_activePopup.reset();
}

// Shown by activating its object rather than through OpenPopup, so it appears over an active popup
// without waiting in the queue.
void AUIManager::OpenProcessingPopup(std::string_view message) {
    if (!m_processingPopup) return;
    m_processingPopup->gameObject()->SetActive(true);
    m_processingPopup->SetMessage(message);
}

void AUIManager::CloseProcessingPopup() {
    if (m_processingPopup) m_processingPopup->gameObject()->SetActive(false);
}

// ---- top canvases ---------------------------------------------------------------------------

AUITopCanvas* AUIManager::GetTopCanvas(std::type_index type) const {
    AUITopCanvas* top = Lookup(m_topCanvasMap, type);
    if (!top) Missing("topCanvas", type);
    return top;
}

AUITopCanvas* AUIManager::ShowTopCanvas(AUITopCanvas* topCanvas) {
    if (!topCanvas) return nullptr;
    return ShowTopCanvas(topCanvas->GetType());
}

AUITopCanvas* AUIManager::ShowTopCanvas(std::type_index type) {
    AUITopCanvas* top = GetTopCanvas(type);
    // Visibility is switched through SetVisible, not by activating the object as for panels and
    // popups.
    if (top) top->SetVisible(true);
    return top;
}

void AUIManager::HideTopCanvas(std::type_index type) {
    // An unregistered type is logged by GetTopCanvas and otherwise ignored.
    if (AUITopCanvas* top = GetTopCanvas(type)) top->SetVisible(false);
}

}  // namespace Quillo::UI
