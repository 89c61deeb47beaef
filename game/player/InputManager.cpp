/*
 * Gives gameplay static access to the drag state of one touch area, found through the singleton
 * that Awake registers. The drag readers go through Area(), which does the null checks, and they
 * report no movement or a zero vector when it returns null.
 */
#include "game/player/InputManager.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/player/SlideArea.h"

namespace Quillo::InputControllers {

namespace {
// One error line per missing set-up, not one per fixed step.
bool s_reportedMissing = false;
}  // namespace

void InputManager::Awake() {
    // The first manager stays registered; a later one destroys its whole game object, not just
    // this component.
    if (singleton && singleton.get() != this) {
        Destroy(gameObject());
        return;
    }
    singleton = this;
    // A newly registered manager may report a missing area again.
    s_reportedMissing = false;
}

SlideArea* InputManager::Area() {
    InputManager* manager = singleton.get();
    SlideArea* area = manager ? manager->m_slideArea.get() : nullptr;
    if (!area && !s_reportedMissing) {
        s_reportedMissing = true;
        engine::Log::Error(manager ? "InputManager - no slide area is assigned"
                                   : "InputManager - the scene has no input manager");
    }
    return area;
}

float InputManager::sensitivity() { return singleton ? singleton->m_sensitivity : 0.0f; }

void InputManager::SetSensitivity(float value) {
    if (singleton) singleton->m_sensitivity = value;
}

glm::vec2 InputManager::moveDelta() {
    SlideArea* area = Area();
    // A non-null area proves the singleton exists, so it is dereferenced without another check.
    return area ? area->delta() * singleton->m_sensitivity : glm::vec2(0.0f);
}

bool InputManager::isMoving() {
    SlideArea* area = Area();
    return area && area->isMoving();
}

glm::vec2 InputManager::touchPosition() {
    SlideArea* area = Area();
    return area ? area->touchPosition : glm::vec2(0.0f);
}

glm::vec2 InputManager::touchPosRatio() {
    SlideArea* area = Area();
    return area ? area->touchPosRatio : glm::vec2(0.0f);
}

}  // namespace Quillo::InputControllers
