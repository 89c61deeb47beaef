#pragma once
// Stretches an object vertically and keeps the objects at its two ends in place; driven only by
// authored animation events.
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace Quillo {

class StackScale : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_objToScale;
    engine::Ref<engine::GameObject> m_upObject;
    engine::Ref<engine::GameObject> m_upObjectPosition;
    engine::Ref<engine::GameObject> m_downObject;

    void SetYScale(float value);
    void SetXPos(float value);
    // 0 without an object to scale.
    float GetYScale() const;
};

}  // namespace Quillo
