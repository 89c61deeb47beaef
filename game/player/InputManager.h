#pragma once
// The scene's one input manager: gameplay reads the drag of the gameplay touch area through its
// static properties without holding a reference to the area.
#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Quillo::InputControllers {

class SlideArea;

class InputManager : public engine::Component {
public:
    static inline engine::Ref<InputManager> singleton;

    // The gameplay touch area (set in the scene).
    engine::Ref<SlideArea> m_slideArea;
    float m_sensitivity = 1.0f;

    static float sensitivity();
    static void SetSensitivity(float value);
    // The area's delta of this frame times the sensitivity.
    static glm::vec2 moveDelta();
    static bool isMoving();
    static glm::vec2 touchPosition();
    static glm::vec2 touchPosRatio();

    void Awake() override;

private:
    // The singleton's area, or null (with one error line) when the scene lacks either.
    static SlideArea* Area();
};

}  // namespace Quillo::InputControllers
