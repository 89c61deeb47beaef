#pragma once
// How the bot presses: one finger on the screen, the way a player's is, through the event system.
// It starts a run with a sideways slide and steers by dragging on the gameplay slide area, lifting
// at the screen's edge and coming back down in the middle.
#include <optional>

#include <glm/vec2.hpp>

namespace Quillo {

class PlayerController;

namespace InputControllers {
class SlideArea;
}

namespace Bot {

class BotFinger {
public:
    // Finger id of the bot's drags, apart from the mouse and real fingers.
    static constexpr int kPointerId = 4242;

    // The slide area and its gain this frame; false when there is nothing to drag on.
    bool Grip(const PlayerController& runner);
    // Where the runner's target will be once this frame's drag is through (after Grip).
    float ExpectedTarget(const PlayerController& runner) const;
    // Drags the target by `change` track units (after Grip).
    void Drag(float change);

    // A sideways slide from `at`, as a player starts a run.
    void StartSlide(glm::vec2 at);
    void Release();

private:
    // Where a finger would land on the slide area; none while something covers it.
    static std::optional<glm::vec2> PressPoint(const InputControllers::SlideArea& area, glm::vec2 screen);
    void Press(glm::vec2 position);

    const InputControllers::SlideArea* m_area = nullptr;
    float m_gain = 0;
    bool m_pressed = false;
    glm::vec2 m_pointer{0.0f};
    float m_unsentPixels = 0;  // movement held back until it can start a drag
};

}  // namespace Bot
}  // namespace Quillo
