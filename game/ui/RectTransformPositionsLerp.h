#pragma once
// Moves a rectangle between authored anchored positions with a damped approach (a lerp by
// m_damp x frame time each frame) and snaps once it is close enough.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

namespace engine::ui {
class RectTransform;
}

namespace Quillo {

class RectTransformPositionsLerp : public engine::Component {
public:
    // Authored.
    engine::Ref<engine::ui::RectTransform> m_rect;  // defaults to the one on this object
    std::vector<glm::vec2> m_poses;
    float m_damp = 10.0f;
    float m_minOffsetToValidate = 1.0f;

    void SetPos(int index, bool instant);
    int currentIndex() const { return m_currentIndex; }
    bool inMove() const { return m_inMove; }

    void Awake() override;
    void OnDisable() override { m_inMove = false; }

private:
    engine::Routine MoveRoutine();

    engine::RoutineHandle m_routine;
    float m_currentOffset = 0;
    int m_currentIndex = -1;
    bool m_inMove = false;
};

}  // namespace Quillo
