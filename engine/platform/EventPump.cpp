/*
 * Turns SDL events into the engine's input state, pointer and text calls, quit requests and pause
 * changes. Pump starts the input frame and passes each waiting event to Handle, which deals with
 * pointers itself and sends window, key and gamepad events to their own handlers. Pointer
 * positions depend on the sizes RefreshMetrics stores, so these must follow the window.
 * Background, minimise and focus events each update a flag and then call UpdatePause, which passes
 * on only real changes.
 */
#include "engine/platform/EventPump.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/audio/AudioOutput.h"
#include "engine/platform/Input.h"
#include "engine/platform/PointerSink.h"
#include "engine/platform/Screen.h"
#include "engine/platform/TextInputSink.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Keys not listed give KeyCode::None; Return and keypad Enter share one code.
KeyCode KeyFromScancode(SDL_Scancode sc) {
    // Scancodes name physical keys, so WASD stays where it is on any keyboard layout.
    switch (sc) {
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_A: return KeyCode::A;
        case SDL_SCANCODE_D: return KeyCode::D;
        case SDL_SCANCODE_W: return KeyCode::W;
        case SDL_SCANCODE_S: return KeyCode::S;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
        case SDL_SCANCODE_AC_BACK: return KeyCode::Back;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_F11: return KeyCode::F11;
        case SDL_SCANCODE_P: return KeyCode::P;
        default: return KeyCode::None;
    }
}

// Kept apart from KeyFromScancode because one press can serve both: Left sets the LeftArrow state
// and also reaches the text sink. On false, out is left unset.
bool EditKeyFromScancode(SDL_Scancode sc, TextEditKey& out) {
    switch (sc) {
        case SDL_SCANCODE_BACKSPACE: out = TextEditKey::Backspace; return true;
        case SDL_SCANCODE_DELETE: out = TextEditKey::Delete; return true;
        case SDL_SCANCODE_LEFT: out = TextEditKey::Left; return true;
        case SDL_SCANCODE_RIGHT: out = TextEditKey::Right; return true;
        case SDL_SCANCODE_HOME: out = TextEditKey::Home; return true;
        case SDL_SCANCODE_END: out = TextEditKey::End; return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: out = TextEditKey::Submit; return true;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: out = TextEditKey::Cancel; return true;
        default: return false;
    }
}

// Fraction of full deflection below which the stick reads as centred.
constexpr float kStickDeadZone = 0.25f;

float ApplyDeadZone(std::int16_t raw) {
    // The raw range is lopsided: -32768 / 32767 is slightly below -1, so it is clamped.
    const float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    const float a = std::fabs(v);
    if (a < kStickDeadZone) return 0.0f;
    // The range outside the dead zone is stretched back to 0..1, so output grows from 0 at the
    // edge instead of jumping to 0.25. A deflection of -0.625 gives 0.375 / 0.75 = 0.5, and
    // copysign makes it -0.5.
    return std::copysign(std::min(1.0f, (a - kStickDeadZone) / (1.0f - kStickDeadZone)), v);
}

KeyCode ControllerButtonKey(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return KeyCode::JoystickButtonA;
        case SDL_CONTROLLER_BUTTON_B: return KeyCode::JoystickButtonB;
        case SDL_CONTROLLER_BUTTON_START: return KeyCode::JoystickButtonStart;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::DpadRight;
        default: return KeyCode::None;
    }
}

}  // namespace

void EventPump::SetWindow(SDL_Window* window) {
    m_window = window;
    RefreshMetrics();
}

void EventPump::RefreshMetrics() {
    if (!m_window) {
        // With no window both sizes match Screen, so WindowToScreen scales by 1.
        m_windowSize = m_drawableSize = glm::vec2(Screen::width(), Screen::height());
        return;
    }
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    // On high-DPI displays the drawable has more pixels than the window has units, so both sizes
    // are needed.
    SDL_GL_GetDrawableSize(m_window, &dw, &dh);
    // Falls back to the window size when no usable drawable size is reported.
    if (dw <= 0 || dh <= 0) {
        dw = w;
        dh = h;
    }
    m_windowSize = glm::vec2(w, h);
    m_drawableSize = glm::vec2(dw, dh);
    // An empty size is not passed on, so Screen keeps its last usable one.
    if (dw > 0 && dh > 0) Screen::SetSize(dw, dh);
}

glm::vec2 EventPump::WindowToScreen(float x, float y) const {
    // At least 1 per side, to avoid dividing by zero before the sizes are known or when the window
    // is empty.
    const glm::vec2 win = glm::vec2(std::max(m_windowSize.x, 1.0f), std::max(m_windowSize.y, 1.0f));
    // With an 800x600 window and a 1600x1200 drawable the scale is 2, so window point (0, 599)
    // becomes (1, 1).
    const glm::vec2 scale = m_drawableSize / win;
    // Pixel centres, flipped so the bottom row is y = 0.5.
    return glm::vec2((x + 0.5f) * scale.x, m_drawableSize.y - (y + 0.5f) * scale.y);
}

void EventPump::Pump() {
    // Comes before the early return, so the input frame advances even when SDL events are not
    // initialised.
    Input::BeginFrame();
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

void EventPump::Handle(const SDL_Event& e) {
    Input::State& in = Input::state();
    // May be null; pointerPosition and the button and finger records are still updated then.
    PointerSink* sink = in.pointerSink;
    switch (e.type) {
        case SDL_QUIT:
            // Events can arrive while no World exists, so each use of it is guarded.
            if (World::Exists()) World::Get().RequestQuit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            m_background = true;
            UpdatePause();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            m_background = false;
            UpdatePause();
            break;
        case SDL_WINDOWEVENT: HandleWindowEvent(e); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: HandleKey(e, e.type == SDL_KEYDOWN); break;
        case SDL_TEXTINPUT:
            if (in.textSink) in.textSink->InjectText(e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches also arrive as synthetic mouse events on some systems; the finger events count.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            const glm::vec2 p = WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            in.pointerPosition = p;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // A repeated down or up stops here, so the sink sees presses and releases alternate.
            if (down == m_mouseDown) break;
            m_mouseDown = down;
            if (sink) {
                if (down) sink->InjectPointerDown(Input::kMousePointerId, p);
                else sink->InjectPointerUp(Input::kMousePointerId, p);
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            const glm::vec2 p = WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            in.pointerPosition = p;
            // Moves reach the sink only while the button is held; hovering just updates
            // pointerPosition.
            if (m_mouseDown && sink) sink->InjectPointerMove(Input::kMousePointerId, p);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as 0..1 fractions from the top left, so they scale by the
            // drawable size and y is flipped: 0.25 on a 1000-pixel height becomes 750.
            const glm::vec2 p(e.tfinger.x * m_drawableSize.x, (1.0f - e.tfinger.y) * m_drawableSize.y);
            in.pointerPosition = p;
            const std::int64_t finger = e.tfinger.fingerId;
            if (e.type == SDL_FINGERDOWN) {
                const int slot = AllocateFingerSlot(finger);
                // When all slots are taken the finger gets -1, and its later motion and release
                // find no slot and are dropped.
                if (slot >= 0 && sink) sink->InjectPointerDown(slot, p);
            } else {
                const int slot = FindFingerSlot(finger);
                if (slot < 0) break;
                if (e.type == SDL_FINGERUP) {
                    // Freed whether or not there is a sink, otherwise lifted fingers would use up
                    // the slots.
                    m_fingerUsed[static_cast<std::size_t>(slot)] = false;
                    if (sink) sink->InjectPointerUp(slot, p);
                } else if (sink) {
                    sink->InjectPointerMove(slot, p);
                }
            }
            break;
        }
        default: HandleGamepad(e); break;
    }
}

void EventPump::HandleWindowEvent(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            if (World::Exists()) World::Get().RequestQuit();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            m_minimized = true;
            UpdatePause();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            m_minimized = false;
            UpdatePause();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Repeated focus events are ignored, so World hears only about changes; the loss case
            // below does the same.
            if (m_focused) break;
            m_focused = true;
            if (World::Exists()) World::Get().SetFocused(true);
            UpdatePause();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (!m_focused) break;
            m_focused = false;
            // Keys released while another window has focus would otherwise stay held.
            Input::ReleaseAll();
            if (World::Exists()) World::Get().SetFocused(false);
            UpdatePause();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: {
            // One resize can raise both events, so the old size is compared and onResized is
            // called only when the drawable really changed.
            const glm::vec2 before = m_drawableSize;
            RefreshMetrics();
            if (m_drawableSize != before && onResized) {
                onResized(static_cast<int>(m_drawableSize.x), static_cast<int>(m_drawableSize.y));
            }
            break;
        }
        default: break;
    }
}

// Several events can lead to the same pause state, so paused() is compared with the last value
// sent, and audio and World are told only when it differs.
void EventPump::UpdatePause() {
    const bool p = paused();
    if (p == m_pauseSent) return;
    m_pauseSent = p;
    AudioOutput::Main().SetPaused(p);
    if (World::Exists()) World::Get().SetPaused(p);
}

void EventPump::HandleKey(const SDL_Event& e, bool pressed) {
    // Repeats go to the text sink only; they neither touch the key state nor raise the back key
    // again.
    if (e.key.repeat) {
        // Held keys repeat only for text editing.
        TextEditKey k;
        if (pressed && Input::textInputSink() && EditKeyFromScancode(e.key.keysym.scancode, k)) {
            Input::textInputSink()->InjectEditKey(k);
        }
        return;
    }
    const KeyCode key = KeyFromScancode(e.key.keysym.scancode);
    // Set before the text handling, so releases are recorded and keys used for editing also count
    // as held.
    Input::SetKeyState(key, pressed);
    if (!pressed) return;
    if (TextInputSink* text = Input::textInputSink()) {
        TextEditKey k;
        // Editing keys other than Cancel carry on to the checks below.
        if (EditKeyFromScancode(e.key.keysym.scancode, k)) {
            text->InjectEditKey(k);
            // Escape ends the edit instead of going back a screen.
            if (k == TextEditKey::Cancel) return;
        }
    }
    // Reached for these two keys only when no text sink is active, since an active one takes them
    // as Cancel.
    if (key == KeyCode::Escape || key == KeyCode::Back) Input::onBackKey.Raise();
    if (key == KeyCode::F11 && onToggleFullscreen) onToggleFullscreen();
}

void EventPump::HandleGamepad(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For added events SDL's "which" is a device index; for removal, axis and button
            // events it is an instance id. The flag tells a mapped controller from a raw joystick.
            m_gamepad.OnDeviceAdded(e.cdevice.which, true);
            break;
        case SDL_JOYDEVICEADDED:
            // Pads with a controller mapping also get a controller event; open those there.
            if (SDL_IsGameController(e.jdevice.which) == SDL_FALSE) m_gamepad.OnDeviceAdded(e.jdevice.which, false);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            m_gamepad.OnDeviceRemoved(e.cdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
            // A mapped pad raises both removal events, so this one acts only on raw joysticks and
            // each pad is removed once.
            if (m_gamepad.IsRawJoystick(e.jdevice.which)) m_gamepad.OnDeviceRemoved(e.jdevice.which);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (!m_gamepad.IsController(e.caxis.which)) break;
            // Only the left stick is read; other axes are ignored.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) SetStickAxis(0, e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) SetStickAxis(1, e.caxis.value);
            break;
        case SDL_JOYAXISMOTION:
            // A raw joystick has no mapping, so axes 0 and 1 are taken as x and y.
            if (m_gamepad.IsRawJoystick(e.jaxis.which) && e.jaxis.axis < 2) SetStickAxis(e.jaxis.axis, e.jaxis.value);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (!m_gamepad.IsController(e.cbutton.which)) break;
            if (const KeyCode key = ControllerButtonKey(e.cbutton.button); key != KeyCode::None) {
                GamepadButton(key, e.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            // Likewise, only the first two buttons are used, as A and B.
            if (m_gamepad.IsRawJoystick(e.jbutton.which) && e.jbutton.button < 2) {
                GamepadButton(e.jbutton.button == 0 ? KeyCode::JoystickButtonA : KeyCode::JoystickButtonB,
                              e.type == SDL_JOYBUTTONDOWN);
            }
            break;
        // Returning here skips the count update for events that have nothing to do with gamepads.
        default: return;
    }
    Input::state().gamepadCount = m_gamepad.count();
}

// All pads write the same stick value, so the latest event wins.
void EventPump::SetStickAxis(int axis, std::int16_t value) {
    const float v = ApplyDeadZone(value);
    // Devices report y growing downwards; the game's vertical axis grows upwards.
    if (axis == 0) Input::state().stick.x = v;
    else Input::state().stick.y = -v;
}

void EventPump::GamepadButton(KeyCode key, bool pressed) {
    // Ignores events that change nothing, so a B press raises the back key once.
    if (Input::GetKey(key) == pressed) return;
    Input::SetKeyState(key, pressed);
    // A, the d-pad and Start are read as keys (the UI's navigation presses the focused button).
    if (key == KeyCode::JoystickButtonB && pressed) Input::onBackKey.Raise();
}

int EventPump::AllocateFingerSlot(std::int64_t fingerId) {
    // A finger that is already tracked keeps its slot instead of taking a second one.
    if (int slot = FindFingerSlot(fingerId); slot >= 0) return slot;
    // The lowest free slot is used: if slots 0 and 1 are taken and 0 is lifted, the next finger
    // gets 0. Pointer ids for touches therefore stay below kMaxFingers.
    for (int i = 0; i < kMaxFingers; ++i) {
        if (!m_fingerUsed[static_cast<std::size_t>(i)]) {
            m_fingerUsed[static_cast<std::size_t>(i)] = true;
            m_fingers[static_cast<std::size_t>(i)] = fingerId;
            return i;
        }
    }
    return -1;
}

int EventPump::FindFingerSlot(std::int64_t fingerId) const {
    for (int i = 0; i < kMaxFingers; ++i) {
        // The used flag must be checked too, because a released slot still holds its old finger
        // id.
        if (m_fingerUsed[static_cast<std::size_t>(i)] && m_fingers[static_cast<std::size_t>(i)] == fingerId) return i;
    }
    return -1;
}

}  // namespace engine
