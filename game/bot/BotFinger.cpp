#include "game/bot/BotFinger.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameConfig.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerController.h"
#include "game/player/SlideArea.h"

namespace Quillo::Bot {

namespace {

float OrthographicSize() {
    const engine::Camera* cam = engine::Camera::main();
    return cam ? cam->orthographicSize : 5.0f;
}

}  // namespace

bool BotFinger::Grip(const PlayerController& runner) {
    InputControllers::InputManager* input = InputControllers::InputManager::singleton.get();
    m_area = input ? input->m_slideArea.get() : nullptr;
    m_gain = InputControllers::InputManager::sensitivity() * runner.gameConfig().sensibility;
    return m_area && m_gain != 0.0f;
}

float BotFinger::ExpectedTarget(const PlayerController& runner) const {
    // This frame's delta reaches the target in the next fixed step.
    return engine::Mathf::Clamp(runner.targetPosX() + m_area->delta().x * m_gain, runner.xLimitMin(),
                                runner.xLimitMax());
}

void BotFinger::Drag(float change) {
    const glm::vec2 screen = engine::ui::UISystem::Get().screenSize();
    const float pixelsPerUnit = screen.y / (2.0f * OrthographicSize() * m_gain);
    const float pixels = change * pixelsPerUnit + m_unsentPixels;
    m_unsentPixels = 0;

    engine::ui::EventSystem& events = engine::ui::EventSystem::Get();
    if (!m_pressed) {
        // Only onto the slide area itself: a finger put down on something else would drag nothing.
        const std::optional<glm::vec2> at = PressPoint(*m_area, screen);
        if (!at) {
            m_unsentPixels = pixels;
            return;
        }
        Press(*at);
    }
    const engine::ui::PointerEventData* p = events.GetPointer(kPointerId);
    const bool dragging = p && p->dragging;
    if (std::fabs(pixels) < 0.01f) return;
    // Below the drag threshold a move is not a drag yet: keep it until it can start one.
    if (!dragging && std::fabs(pixels) < events.dragThreshold + 0.5f) {
        m_unsentPixels = pixels;
        return;
    }
    const float x = m_pointer.x + pixels;
    if (x < screen.x * 0.1f || x > screen.x * 0.9f) {
        // A finger at the screen's edge lifts and comes back down in the middle.
        Release();
        m_unsentPixels = pixels;
        return;
    }
    m_pointer.x = x;
    events.InjectPointerMove(kPointerId, m_pointer);
}

void BotFinger::StartSlide(glm::vec2 at) {
    Press(at);
    m_pointer.x += engine::ui::EventSystem::Get().dragThreshold * 3.0f;
    engine::ui::EventSystem::Get().InjectPointerMove(kPointerId, m_pointer);
}

std::optional<glm::vec2> BotFinger::PressPoint(const InputControllers::SlideArea& area, glm::vec2 screen) {
    // Somewhere down the middle where nothing above the slide area takes the touch.
    for (float y : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f}) {
        const glm::vec2 p(screen.x * 0.5f, screen.y * y);
        const engine::ui::Graphic* hit = engine::ui::EventSystem::Get().RaycastTopmost(p);
        if (hit && hit->gameObject() == area.gameObject()) return p;
    }
    return std::nullopt;
}

void BotFinger::Press(glm::vec2 position) {
    m_pointer = position;
    m_pressed = true;
    engine::ui::EventSystem::Get().InjectPointerDown(kPointerId, position);
}

void BotFinger::Release() {
    if (!m_pressed) return;
    m_pressed = false;
    m_unsentPixels = 0;
    if (engine::World::Exists()) engine::ui::EventSystem::Get().InjectPointerUp(kPointerId, m_pointer);
}

}  // namespace Quillo::Bot
