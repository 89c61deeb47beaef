#pragma once
// Drives every panel and popup without a pointer, with no code in the screens themselves. The
// focus is on one button of the top-most screen: the UI manager's active popup, else its current
// panel together with the top canvases shown over it. Arrow keys (or WASD), the d-pad and the
// left stick move it by where the buttons sit on the screen, holding repeats; Enter, Space and
// gamepad A press it with a pointer press at its centre (so a blocker or a covering screen stops it
// as it stops a tap); Escape and gamepad B stay the UI manager's back. A screen remembers its
// focus: a popup takes it and its closing gives it back. While a run is being played the panel's
// buttons are left to the pointer and the arrows steer; popups over the run still take the keys.
//
// The focus shows as a frame around the button from the first key or gamepad press until a pointer
// is used again; the first move only shows it.
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/UITypes.h"

namespace engine::ui {
class RectTransform;
class Selectable;
}  // namespace engine::ui

namespace Quillo::UI {

class AUIManager;

class MenuNavigation : public engine::Component {
public:
    // Authored.
    engine::Ref<AUIManager> m_UIManager;
    engine::Ref<engine::ui::RectTransform> m_focusFrame;  // drawn around the focus; not a raycast target
    float m_framePadding = 16;                             // canvas units around the button
    float m_repeatDelay = 0.45f;                           // real seconds before a held direction repeats
    float m_repeatInterval = 0.15f;

    engine::ui::Selectable* focused() const { return m_focus.get(); }
    bool focusVisible() const { return m_visible; }
    // The screen the keys drive now, or null (none, or a run being played with no popup over it).
    engine::Component* FocusScreen() const;
    // The buttons the focus may move between on that screen, in no particular order.
    std::vector<engine::ui::Selectable*> Candidates() const;

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Candidate {
        engine::ui::Selectable* control;
        engine::ui::Rect rect;  // screen pixels
    };
    std::vector<Candidate> Collect(engine::Component* screen) const;
    void SyncFocus(engine::Component* screen, const std::vector<Candidate>& candidates);
    glm::vec2 HeldDirection() const;
    void Move(glm::vec2 direction, const std::vector<Candidate>& candidates);
    void UpdatePress(const std::vector<Candidate>& candidates);
    void ReleasePress();
    engine::ui::Selectable* Remembered(engine::Component* screen) const;
    void Remember(engine::Component* screen, engine::ui::Selectable* control);

    engine::Ref<engine::Component> m_screen;
    engine::Ref<engine::ui::Selectable> m_focus;
    glm::vec2 m_lastFocusCentre{0.0f};
    std::vector<std::pair<engine::Ref<engine::Component>, engine::Ref<engine::ui::Selectable>>> m_memory;
    bool m_visible = false;
    glm::vec2 m_heldDirection{0.0f};
    bool m_wasTyping = false;
    float m_repeatTimer = 0;
    bool m_pressing = false;
    glm::vec2 m_pressPosition{0.0f};
    std::uint64_t m_pointerDownsSeen = 0;
};

}  // namespace Quillo::UI
