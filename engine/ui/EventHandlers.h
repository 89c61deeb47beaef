#pragma once
// Pointer and keyboard events of the UI, and the interfaces components implement to receive them.
// An event goes to the topmost raycast target under the pointer and bubbles up the hierarchy to the
// nearest object with an active, enabled component implementing the interface; every such
// component on that object receives it.
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// One pointer (a finger or the mouse), as the handlers see it. Positions are screen pixels, origin
// bottom-left; `delta` is the movement since this pointer's previous event.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    Ref<GameObject> pointerCurrentRaycast;  // what is under the pointer now
    Ref<GameObject> pointerEnter;           // the object the pointer is over (enter/exit)
    Ref<GameObject> pointerPress;           // the object that took the press
    Ref<GameObject> rawPointerPress;        // the object hit at the press
    Ref<GameObject> pointerDrag;            // the object receiving drags
};

// Enter submits, Cancel (Escape while editing) ends the edit as well; Back is the device's back key.
enum class UIKey { Backspace, Delete, Enter, Cancel, Left, Right, Home, End, Back };

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};
// Selection: one object at a time (a focused input field). A press elsewhere deselects.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
// Keyboard input, sent to the selected object.
class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(std::string_view utf8) = 0;
    virtual void OnKey(UIKey key) = 0;
};

}  // namespace engine::ui
