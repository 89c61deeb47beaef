#pragma once
// Routes pointer and keyboard input to the UI. Input arrives by calls (the platform layer, and tests,
// make them) and is dispatched at once, against canvases brought up to date first.
//
// Pointers are tracked by id (multi-touch). Down: pointer-down to the hit's handler; that object (or,
// without one, the nearest click handler) takes the press, and the nearest drag handler will get the
// drags. Move: once a pressed pointer has moved dragThreshold pixels from its press position, begin-
// drag, then a drag per move; if the drag went to another object than the press, the press is
// released (pointer-up) and can no longer click. Up: pointer-up to the press, a click when the
// pointer is released over an object whose click handler is the press, end-drag, and the pointer is
// forgotten. Enter/exit follow the hit object. Raycasts walk root canvases from the highest sorting
// order down, and graphics in reverse draw order, skipping inactive objects, disabled graphics,
// non-raycast-targets and subtrees whose canvas groups do not block raycasts.
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/platform/PointerSink.h"
#include "engine/platform/TextInputSink.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Graphic;

// It is the platform's pointer and text-input sink: Input::SetPointerSink(&EventSystem::Get()), and
// Input::SetTextInputSink(...) while textInputActiveChanged says a text field is focused.
class EventSystem : public EngineSystem, public PointerSink, public TextInputSink {
public:
    // The world's event system, installed on first use.
    static EventSystem& Get();

    int order() const override { return -100; }
    void EndOfFrame() override { m_backThisFrame = false; }
    void OnSceneUnload() override;

    void InjectPointerDown(int pointerId, glm::vec2 screenPos) override;
    // Moves a pointer: drags while it is down, hover (enter/exit) otherwise.
    void InjectPointerMove(int pointerId, glm::vec2 screenPos) override;
    void InjectPointerUp(int pointerId, glm::vec2 screenPos) override;
    // Releases every pointer without clicks and ends every hover (focus lost, application paused).
    void CancelAllPointers();

    // Typed text (UTF-8) and editing keys, for the selected object. UIKey::Back is the device's
    // back key (Escape on desktop): it raises backKeyPressed instead.
    void InjectTextInput(std::string_view utf8);
    void InjectKey(UIKey key);
    // The platform's names for the same calls.
    void InjectText(std::string_view utf8) override { InjectTextInput(utf8); }
    void InjectEditKey(TextEditKey key) override;
    Event<> backKeyPressed;
    // True from a back key press to the end of that frame (or of the next one when the press came
    // between frames), for code that polls in its Update.
    bool backKeyPressedThisFrame() const { return m_backThisFrame; }

    GameObject* selectedGameObject() const { return m_selected.get(); }
    void SetSelectedGameObject(GameObject* go);
    // Raised with true when a text-input handler becomes selected and false when it is deselected:
    // the platform shows or hides the on-screen keyboard.
    Event<bool> textInputActiveChanged;
    bool textInputActive() const { return m_textInputActive; }

    // The topmost raycast target under a point, and every one, topmost first.
    Graphic* RaycastTopmost(glm::vec2 screenPos);
    std::vector<Graphic*> RaycastAll(glm::vec2 screenPos);

    // Movement in pixels before a press turns into a drag.
    float dragThreshold = 10.0f;

    const PointerEventData* GetPointer(int pointerId) const;
    // Presses so far, every pointer id counted (a focus drawn for the keys hides once a pointer is
    // used again).
    std::uint64_t pointerDownCount() const { return m_pointerDowns; }
    int pressedPointerCount() const;
    // True when the pointer's last event was over a UI raycast target.
    bool IsPointerOverUI(int pointerId) const;

private:
    void Release(PointerEventData& p, bool allowClick);
    void UpdateHover(PointerEventData& p, GameObject* hit);

    std::map<int, PointerEventData> m_pointers;
    Ref<GameObject> m_selected;
    bool m_textInputActive = false;
    bool m_backThisFrame = false;
    std::uint64_t m_pointerDowns = 0;
};

}  // namespace engine::ui
