#pragma once
// Receiver of pointer (mouse, touch, gamepad click) events, in screen pixels with the origin at the
// bottom-left corner. The UI event system implements it; the platform's event pump calls it.
//
// Pointer ids: the left mouse button is Input::kMousePointerId, touches count 0, 1, 2, ... in the
// order fingers went down (an id is reused once its finger lifted), and a press the UI makes for
// keyboard or gamepad navigation is Input::kNavigationPointerId.
#include <glm/vec2.hpp>

namespace engine {

class PointerSink {
public:
    virtual ~PointerSink() = default;
    virtual void InjectPointerDown(int pointerId, glm::vec2 position) = 0;
    virtual void InjectPointerMove(int pointerId, glm::vec2 position) = 0;
    virtual void InjectPointerUp(int pointerId, glm::vec2 position) = 0;
};

}  // namespace engine
