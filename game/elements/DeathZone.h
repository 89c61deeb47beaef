#pragma once
// A volume that kills the runner on contact (lava, a pit's floor). It sits on the trigger
// collider's own object.
#include "engine/scene/Component.h"

namespace engine {
class Collider;
}

namespace Quillo {

class DeathZone : public engine::Component {
public:
    bool isInteractable = true;

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace Quillo
