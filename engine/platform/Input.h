#pragma once
// Game-facing input state, built from platform events only (never from polled device state, which
// injected events do not update). The platform's event pump writes it before each frame's Update.
//
//   Input::GetAxisRaw("Horizontal")  -1, 0 or 1 from arrows / A-D, else the gamepad's left stick
//   Input::GetAxisRaw("Vertical")    W-S / up-down arrows, else the stick (up is positive)
//   Input::GetKeyDown(KeyCode::Space)
//   Input::onBackKey                 Escape, the phone's back button, gamepad B
// A gamepad's buttons are keys like the keyboard's (JoystickButtonA, the d-pad, Start); the d-pad
// also counts on the two axes.
#include <array>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/Event.h"

namespace engine {

class PointerSink;
class TextInputSink;

enum class KeyCode {
    None,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    A,
    D,
    W,
    S,
    Space,
    Return,
    Escape,
    Back,  // the phone's system back button
    Backspace,
    F11,
    P,
    JoystickButtonA,
    JoystickButtonB,
    JoystickButtonStart,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

// Input state as the event pump leaves it for the frame.
struct InputState {
    std::array<bool, static_cast<int>(KeyCode::Count)> held{};
    std::array<bool, static_cast<int>(KeyCode::Count)> down{};
    std::array<bool, static_cast<int>(KeyCode::Count)> up{};
    glm::vec2 stick{0.0f};  // left stick after the dead zone, y up
    glm::vec2 pointerPosition{0.0f};
    int gamepadCount = 0;
    PointerSink* pointerSink = nullptr;
    TextInputSink* textSink = nullptr;
    bool warnedUnknownAxis = false;
};

class Input {
public:
    static constexpr int kMousePointerId = -1;
    // Presses the UI makes for keyboard and gamepad navigation, through the same path as a tap.
    static constexpr int kNavigationPointerId = -20;

    // "Horizontal" or "Vertical"; any other name logs an error once and reads 0.
    static float GetAxisRaw(std::string_view axisName);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);  // went down during this frame's events
    static bool GetKeyUp(KeyCode key);

    static int screenWidth();
    static int screenHeight();
    // Last pointer position in screen pixels, origin bottom-left.
    static glm::vec2 mousePosition() { return s.pointerPosition; }
    static bool gamepadConnected() { return s.gamepadCount > 0; }

    // Raised on the frame the back key (Escape, system back, gamepad B) goes down.
    static inline Event<> onBackKey;

    // Where pointer events go (the UI event system); null drops them.
    static void SetPointerSink(PointerSink* sink) { s.pointerSink = sink; }
    static PointerSink* pointerSink() { return s.pointerSink; }
    // The focused text field; setting one turns the system's text input on, null turns it off.
    static void SetTextInputSink(TextInputSink* sink);
    static TextInputSink* textInputSink() { return s.textSink; }

    // --- written by the platform's event pump -------------------------------------------
    using State = InputState;
    static State& state() { return s; }
    // Forgets this frame's key edges; called before the frame's events are read.
    static void BeginFrame();
    static void SetKeyState(KeyCode key, bool pressed);
    // Clears everything but the sinks (tests, focus loss).
    static void ReleaseAll();

private:
    static inline State s{};
};

}  // namespace engine
