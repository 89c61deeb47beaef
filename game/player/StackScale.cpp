/*
 * Writes an object's local vertical scale, then places two companion objects in world space to
 * match.
 */
#include "game/player/StackScale.h"

#include "engine/scene/GameObject.h"

namespace Quillo {

void StackScale::SetYScale(float value) {
    engine::GameObject* obj = m_objToScale.get();
    if (!obj) return;
    engine::Transform* t = obj->transform();
    glm::vec3 s = t->localScale();
    s.y = value;
    t->SetLocalScale(s);
    // Placed after the scale is written, so a marker parented under the scaled object is read at
    // its new position.
    if (engine::GameObject* up = m_upObject.get(); up && m_upObjectPosition) {
        up->transform()->SetPosition(m_upObjectPosition->transform()->position() + glm::vec3(-0.05f, 0.0f, 0.0f));
    }
    if (engine::GameObject* down = m_downObject.get())
        down->transform()->SetPosition(t->position() + glm::vec3(0.0f, 0.1f, 0.0f));
}

// Changes world x alone and does not place the end objects; SetYScale does that.
void StackScale::SetXPos(float value) {
    engine::GameObject* obj = m_objToScale.get();
    if (!obj) return;
    glm::vec3 p = obj->transform()->position();
    p.x = value;
    obj->transform()->SetPosition(p);
}

float StackScale::GetYScale() const {
    const engine::GameObject* obj = m_objToScale.get();
    return obj ? obj->transform()->localScale().y : 0.0f;
}

}  // namespace Quillo
