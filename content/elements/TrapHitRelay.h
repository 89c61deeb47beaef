#pragma once
// Sits on a trigger collider of a trap model (a blade, a ball, a door) and hands what enters it to
// the Trap above, whose own object carries no collider: the physics tells only the components of
// the collider's object.
#include "engine/scene/Component.h"

namespace engine {
class Collider;
}

namespace Quillo::Content {

class TrapHitRelay : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace Quillo::Content
