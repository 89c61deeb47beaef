#pragma once
// An oriented box: `size` along the object's local axes, centred on `center` (local space).
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    const glm::vec3& center() const { return m_center; }
    void SetCenter(const glm::vec3& c);
    const glm::vec3& size() const { return m_size; }
    void SetSize(const glm::vec3& s);

    Bounds bounds() const override;

private:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) override;
    glm::vec3 ShapeCenter() const override { return m_center; }
    float Volume(const glm::vec3& scale) const override;

    glm::vec3 m_center{0.0f};
    glm::vec3 m_size{1.0f};
};

}  // namespace engine
