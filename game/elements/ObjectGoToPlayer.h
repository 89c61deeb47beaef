#pragma once
// Homes its object onto the runner: each frame it turns to look at the runner's body and moves
// forward at a fixed speed.
#include "engine/scene/Component.h"

namespace Quillo {

class ObjectGoToPlayer : public engine::Component {
public:
    static constexpr float kSpeed = 14.0f;  // units per second

    void Update() override;
};

}  // namespace Quillo
