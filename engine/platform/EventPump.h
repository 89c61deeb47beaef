#pragma once
// Reads the platform's event queue once per frame and turns each event into input state, pointer
// and text calls on the sinks, window bookkeeping (screen size, pause on minimise and focus loss,
// quit on close) and gamepad hot-plugging.
#include <array>
#include <cstdint>
#include <functional>

#include <glm/vec2.hpp>

#include "engine/platform/Gamepad.h"
#include "engine/platform/Input.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class EventPump {
public:
    EventPump() = default;
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // The window whose coordinates mouse events use; null maps them 1:1 onto the screen size.
    void SetWindow(SDL_Window* window);
    // Forgets this frame's key edges, then handles every queued event.
    void Pump();
    void Handle(const SDL_Event& e);

    Gamepad& gamepad() { return m_gamepad; }
    bool minimized() const { return m_minimized; }
    bool focused() const { return m_focused; }
    bool paused() const { return m_minimized || !m_focused || m_background; }

    // Window requests the owner acts on.
    std::function<void()> onToggleFullscreen;
    std::function<void(int width, int height)> onResized;  // drawable pixels

    // Re-reads window and drawable sizes (after a resize or a fullscreen switch).
    void RefreshMetrics();
    // Window points -> screen pixels with the origin at the bottom-left.
    glm::vec2 WindowToScreen(float x, float y) const;

private:
    void HandleWindowEvent(const SDL_Event& e);
    void HandleKey(const SDL_Event& e, bool pressed);
    void HandleGamepad(const SDL_Event& e);
    void GamepadButton(KeyCode key, bool pressed);
    void SetStickAxis(int axis, std::int16_t value);
    void UpdatePause();
    int AllocateFingerSlot(std::int64_t fingerId);
    int FindFingerSlot(std::int64_t fingerId) const;

    SDL_Window* m_window = nullptr;
    Gamepad m_gamepad;
    glm::vec2 m_windowSize{0.0f};    // points
    glm::vec2 m_drawableSize{0.0f};  // pixels
    bool m_mouseDown = false;
    static constexpr int kMaxFingers = 10;
    std::array<std::int64_t, kMaxFingers> m_fingers{};  // finger id per pointer slot
    std::array<bool, kMaxFingers> m_fingerUsed{};
    bool m_minimized = false;
    bool m_focused = true;
    bool m_background = false;
    bool m_pauseSent = false;
};

}  // namespace engine
