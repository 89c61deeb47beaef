#include "content/animals/MountRider.h"

#include "engine/scene/GameObject.h"
#include "game/player/Character.h"

namespace Quillo::Content {

void MountRider::LateUpdate() {
    const ::Character* c = character.get();
    engine::GameObject* s = seat.get();
    if (!c || !s) return;
    engine::GameObject* mount = c->mount();
    if (m_mount.get() != mount) {
        m_mount = mount;
        engine::Transform* point = mount ? mount->transform()->Find("Model/Seat") : nullptr;
        m_seatPoint = point ? point->gameObject() : nullptr;
    }
    if (const engine::GameObject* point = m_seatPoint.get()) {
        s->transform()->SetPosition(point->transform()->position());
    } else {
        s->transform()->SetLocalPosition(glm::vec3(0.0f));
    }
}

}  // namespace Quillo::Content
