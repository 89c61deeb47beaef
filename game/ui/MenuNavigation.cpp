/*
 * Lets keys, a pad or a stick move a focus between the controls of the top screen and press them.
 * Update finds the screen, collects its pressable controls with their screen rectangles, settles
 * the focus against that list, then handles movement and the submit press. A press is injected as
 * a pointer press at the control's centre. LateUpdate places the frame around the focused control.
 * The candidate list is rebuilt on every frame that passes Update's early returns, so an index
 * into it holds for that frame only, while focus and per-screen memory are kept as references to
 * controls.
 */
#include "game/ui/MenuNavigation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Navigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameManager.h"
#include "game/ui/AUIManager.h"
#include "game/ui/AUIPanel.h"
#include "game/ui/AUIPopup.h"
#include "game/ui/AUITopCanvas.h"

namespace Quillo::UI {

using engine::Input;
using engine::KeyCode;
using engine::ui::Rect;
using engine::ui::Selectable;

namespace {

// Compared with the larger of the stick's two axes; anything less counts as centred.
constexpr float kStickThreshold = 0.5f;

bool AnyHeld(std::initializer_list<KeyCode> keys) {
    return std::any_of(keys.begin(), keys.end(), [](KeyCode k) { return Input::GetKey(k); });
}
bool AnyDown(std::initializer_list<KeyCode> keys) {
    return std::any_of(keys.begin(), keys.end(), [](KeyCode k) { return Input::GetKeyDown(k); });
}
constexpr std::initializer_list<KeyCode> kSubmitKeys = {KeyCode::Return, KeyCode::Space, KeyCode::JoystickButtonA};

bool RunInPlay() {
    const GameManager* gm = GameManager::Instance();
    if (!gm) return false;
    const GameManager::GameState s = gm->gameState();
    return s == GameManager::GameState::InGame || s == GameManager::GameState::InFinisher;
}

}  // namespace

// An active popup comes first, even during a run. Without one, a run in play has no focus screen,
// so direction keys move no focus then.
engine::Component* MenuNavigation::FocusScreen() const {
    const AUIManager* manager = m_UIManager.get();
    if (!manager) return nullptr;
    if (AUIPopup* popup = manager->activePopup(); popup && popup->gameObject()->activeInHierarchy()) return popup;
    if (RunInPlay()) return nullptr;
    AUIPanel* panel = manager->currentPanel();
    return panel && panel->gameObject()->activeInHierarchy() ? panel : nullptr;
}

std::vector<MenuNavigation::Candidate> MenuNavigation::Collect(engine::Component* screen) const {
    std::vector<Candidate> out;
    if (!screen) return out;
    std::vector<engine::GameObject*> roots{screen->gameObject()};
    // The bars over a panel (currency, settings) belong to it; a popup is modal and has only its own.
    if (dynamic_cast<AUIPanel*>(screen) && m_UIManager) {
        for (const auto& [type, top] : m_UIManager->topCanvases()) {
            if (top && top->Visible()) roots.push_back(top->gameObject());
        }
    }
    // The rectangles read below depend on layout, so the canvases are brought up to date first.
    engine::ui::UISystem::Get().UpdateCanvases();
    for (engine::GameObject* root : roots) {
        for (Selectable* s : root->GetComponentsInChildren<Selectable>()) {
            // Only what a tap can press: buttons and toggles, active, interactable and not faded out.
            if (!dynamic_cast<engine::ui::IPointerClickHandler*>(s) || !s->isActiveAndEnabled() || !s->IsInteractable()) continue;
            // Uses the effective alpha, so a control inside a faded group is left out too.
            if (engine::ui::CanvasGroup::Effective(s->gameObject()).alpha < 0.05f) continue;
            auto* rt = s->GetComponent<engine::ui::RectTransform>();
            if (!rt) continue;
            const Rect r = rt->GetScreenRect();
            if (r.width < 1.0f || r.height < 1.0f) continue;
            out.push_back({s, r});
        }
    }
    return out;
}

std::vector<Selectable*> MenuNavigation::Candidates() const {
    std::vector<Selectable*> out;
    for (const Candidate& c : Collect(FocusScreen())) out.push_back(c.control);
    return out;
}

Selectable* MenuNavigation::Remembered(engine::Component* screen) const {
    for (const auto& [s, control] : m_memory) {
        if (s.get() == screen) return control.get();
    }
    return nullptr;
}

// Keeps one entry per screen: a known screen has its control replaced, a new one is appended.
void MenuNavigation::Remember(engine::Component* screen, Selectable* control) {
    for (auto& [s, c] : m_memory) {
        if (s.get() == screen) {
            c = control;
            return;
        }
    }
    m_memory.emplace_back(screen, control);
}

// Keeps the focus on a control that is in this frame's list. The rectangles are copied in the same
// order as the candidates, so an index from Navigation also picks the control. A change of screen
// first ends a held press, so it is not carried over to the new one.
void MenuNavigation::SyncFocus(engine::Component* screen, const std::vector<Candidate>& candidates) {
    std::vector<Rect> rects;
    for (const Candidate& c : candidates) rects.push_back(c.rect);
    auto indexOf = [&](const Selectable* control) {
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (candidates[i].control == control) return static_cast<int>(i);
        }
        return -1;
    };
    int index = -1;
    if (screen != m_screen.get()) {
        // Another screen came on top (or went): its own last focus, else its main button.
        ReleasePress();
        m_screen = screen;
        // With nothing remembered, or a remembered control that is no longer a candidate, this is
        // -1 and the default is used.
        index = indexOf(Remembered(screen));
        if (index < 0) index = engine::ui::Navigation::Default(rects);
    } else {
        index = indexOf(m_focus.get());
        // The focused button went (hidden, disabled): the one nearest to where it was.
        if (index < 0 && m_focus) index = engine::ui::Navigation::Nearest(rects, m_lastFocusCentre);
        if (index < 0) index = engine::ui::Navigation::Default(rects);
    }
    // A negative index clears the focus but leaves the last centre and the screen's memory as they
    // were.
    m_focus = index >= 0 ? candidates[static_cast<std::size_t>(index)].control : nullptr;
    if (m_focus) {
        m_lastFocusCentre = candidates[static_cast<std::size_t>(index)].rect.center();
        Remember(screen, m_focus.get());
    }
}

// Opposite keys cancel out, and the stick is read only when the keys add up to zero. A stick at
// (0.6, -0.7) passes the threshold and gives (0, -1). On a tie the horizontal axis wins: up and
// right together make (1, 1), which becomes (1, 0).
glm::vec2 MenuNavigation::HeldDirection() const {
    glm::vec2 d(0.0f);
    if (AnyHeld({KeyCode::LeftArrow, KeyCode::A, KeyCode::DpadLeft})) d.x -= 1.0f;
    if (AnyHeld({KeyCode::RightArrow, KeyCode::D, KeyCode::DpadRight})) d.x += 1.0f;
    if (AnyHeld({KeyCode::UpArrow, KeyCode::W, KeyCode::DpadUp})) d.y += 1.0f;
    if (AnyHeld({KeyCode::DownArrow, KeyCode::S, KeyCode::DpadDown})) d.y -= 1.0f;
    if (d == glm::vec2(0.0f)) {
        const glm::vec2 stick = Input::state().stick;
        if (std::max(std::fabs(stick.x), std::fabs(stick.y)) >= kStickThreshold) d = stick;
    }
    // One of the four directions: the stronger axis wins.
    if (d == glm::vec2(0.0f)) return d;
    return std::fabs(d.x) >= std::fabs(d.y) ? glm::vec2(d.x > 0 ? 1.0f : -1.0f, 0.0f) : glm::vec2(0.0f, d.y > 0 ? 1.0f : -1.0f);
}

void MenuNavigation::Move(glm::vec2 direction, const std::vector<Candidate>& candidates) {
    if (!m_visible) {
        m_visible = true;  // the first press shows where the focus is
        return;
    }
    std::vector<Rect> rects;
    int from = -1;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        rects.push_back(candidates[i].rect);
        if (candidates[i].control == m_focus.get()) from = static_cast<int>(i);
    }
    const int to = engine::ui::Navigation::Step(rects, from, direction);
    // Nothing to step to: the focus stays where it is.
    if (to < 0) return;
    m_focus = candidates[static_cast<std::size_t>(to)].control;
    m_lastFocusCentre = rects[static_cast<std::size_t>(to)].center();
    Remember(m_screen.get(), m_focus.get());
}

// One press at a time: it starts when a submit key goes down and ends when none is held, so a
// second submit key pressed meanwhile neither starts another nor cuts it short.
void MenuNavigation::UpdatePress(const std::vector<Candidate>& candidates) {
    engine::ui::EventSystem& events = engine::ui::EventSystem::Get();
    if (m_pressing && !AnyHeld(kSubmitKeys)) ReleasePress();
    if (m_pressing || !m_focus || !AnyDown(kSubmitKeys)) return;
    for (const Candidate& c : candidates) {
        if (c.control != m_focus.get()) continue;
        m_visible = true;
        m_pressing = true;
        // Kept for the release, which goes to the same point even if the button has moved since.
        m_pressPosition = c.rect.center();
        // The press a tap would make, held as long as the key: a blocker or a covering screen
        // takes it instead, and a button that repeats while held repeats.
        events.InjectPointerDown(Input::kNavigationPointerId, m_pressPosition);
        // Counts our own press as seen; otherwise the next Update would take it for a real pointer
        // and hide the focus.
        ++m_pointerDownsSeen;
        return;
    }
}

// Does nothing without a held press, so callers need not check first.
void MenuNavigation::ReleasePress() {
    if (!m_pressing) return;
    m_pressing = false;
    engine::ui::EventSystem::Get().InjectPointerUp(Input::kNavigationPointerId, m_pressPosition);
}

void MenuNavigation::Update() {
    engine::ui::EventSystem& events = engine::ui::EventSystem::Get();
    // A pointer pressed since the last frame (not one of ours): back to pointer use, the frame goes.
    if (events.pointerDownCount() != m_pointerDownsSeen) {
        m_pointerDownsSeen = events.pointerDownCount();
        m_visible = false;
    }
    const glm::vec2 direction = HeldDirection();
    // Keys typed into a text field are text: the frame neither moves nor presses while one takes
    // them, nor on the frame whose Enter ended the edit.
    const bool typing = events.textInputActive();
    if (typing || m_wasTyping) {
        m_wasTyping = typing;
        // Recorded so that a direction still held after the edit is not taken for a fresh press.
        m_heldDirection = direction;
        return;
    }
    // Nobody is using the keys: nothing to look at (a screen's focus is worked out on first use).
    if (!m_visible && !m_pressing && direction == glm::vec2(0.0f) && !AnyDown(kSubmitKeys)) {
        // The direction is zero here, so the next one held counts as new.
        m_heldDirection = direction;
        return;
    }
    engine::Component* screen = FocusScreen();
    const std::vector<Candidate> candidates = Collect(screen);
    SyncFocus(screen, candidates);

    if (direction == glm::vec2(0.0f)) {
        m_heldDirection = direction;
    } else if (direction != m_heldDirection) {
        m_heldDirection = direction;
        // A new direction moves at once, then waits the longer way round: with a delay of 0.4 and
        // an interval of 0.1, steps come at about 0, 0.4, 0.5 and 0.6 seconds.
        m_repeatTimer = m_repeatDelay;
        if (m_focus) Move(direction, candidates);
    } else {
        // Unscaled time, so the repeat rate does not follow the game's time scale.
        m_repeatTimer -= engine::Time::unscaledDeltaTime();
        if (m_repeatTimer <= 0.0f) {
            m_repeatTimer = m_repeatInterval;
            if (m_focus) Move(direction, candidates);
        }
    }
    // Comes after the move, so a submit key pressed on the same frame presses the newly focused
    // control.
    UpdatePress(candidates);
}

void MenuNavigation::LateUpdate() {
    engine::ui::RectTransform* frame = m_focusFrame.get();
    if (!frame) return;
    Selectable* focus = m_focus.get();
    // The screen is asked for again because it may have changed since Update; the frame then hides
    // rather than mark a control on the old one.
    const bool show = m_visible && focus && focus->isActiveAndEnabled() && FocusScreen() == m_screen.get();
    if (frame->gameObject()->activeSelf() != show) frame->gameObject()->SetActive(show);
    if (!show) return;
    auto* target = focus->GetComponent<engine::ui::RectTransform>();
    engine::ui::RectTransform* parent = frame->parentRect();
    if (!target || !parent) return;
    // Follows the button as its block slides and bounces.
    engine::ui::UISystem::Get().UpdateCanvases();
    const Rect r = target->GetScreenRect();
    glm::vec2 lo, hi;
    if (!engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, r.min(), lo) ||
        !engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, r.max(), hi)) {
        return;
    }
    // Local points are measured from the parent's pivot, so anchoring there lets the midpoint of
    // the corners serve directly as the anchored position.
    frame->SetAnchors(parent->pivot(), parent->pivot());
    frame->SetPivot({0.5f, 0.5f});
    frame->SetAnchoredPosition((lo + hi) * 0.5f);
    // Both anchors are the same point, so the size delta is the full size. Corners (-50, -20) and
    // (50, 20) with a padding of 8 give 116 by 56.
    frame->SetSizeDelta(glm::abs(hi - lo) + glm::vec2(2.0f * m_framePadding));
}

void MenuNavigation::OnDisable() {
    // Ends a held press now, since the key's release would otherwise go unnoticed while this is
    // disabled.
    ReleasePress();
    if (m_focusFrame) m_focusFrame->gameObject()->SetActive(false);
}

}  // namespace Quillo::UI
