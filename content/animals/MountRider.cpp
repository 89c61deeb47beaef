#include "content/animals/MountRider.h"

#include "engine/scene/GameObject.h"
#include "game/player/AnimalStackPart.h"
#include "game/player/Character.h"

namespace Quillo::Content {

void MountRider::LateUpdate() {
    const ::Character* c = character.get();
    engine::GameObject* s = seat.get();
    if (!c || !s) return;
    engine::GameObject* mount = c->mount();
    if (m_mount.get() != mount) {
        // The animal that was the mount carries the next one on its own back again.
        if (engine::GameObject* up = m_raisedUp.get()) up->transform()->SetLocalPosition(m_raisedUpFrom);
        m_raisedUp.reset();
        m_mount = mount;
        engine::Transform* point = mount ? mount->transform()->Find("Model/Seat") : nullptr;
        m_seatPoint = point ? point->gameObject() : nullptr;
        // The next animal of the tower stands over the rider's head instead of on the mount's back,
        // where it would swallow the rider: the tower is carried on the runner.
        const auto* part = mount ? mount->GetComponent<AnimalStackPart>() : nullptr;
        engine::GameObject* up = part ? part->upAnimalTransform.get() : nullptr;
        engine::Transform* upParent = up ? up->transform()->parent() : nullptr;
        if (up && point && upParent) {
            m_raisedUp = up;
            m_raisedUpFrom = up->transform()->localPosition();
            const glm::vec3 seatThere = upParent->InverseTransformPoint(point->position());
            up->transform()->SetLocalPosition(seatThere + glm::vec3(0.0f, riderHeight, 0.0f));
        }
    }
    if (const engine::GameObject* point = m_seatPoint.get()) {
        s->transform()->SetPosition(point->transform()->position());
    } else {
        s->transform()->SetLocalPosition(glm::vec3(0.0f));
    }
}

}  // namespace Quillo::Content
