#pragma once
// Turns a pickup's model about the vertical and bobs it gently, so it catches the eye. Purely visual.
#include "engine/scene/Component.h"

namespace Quillo::Content {

class CollectibleSpin : public engine::Component {
public:
    float degreesPerSecond = 150.0f;
    float bobHeight = 0.12f;
    float bobsPerSecond = 0.8f;

    void Start() override;
    void Update() override;

private:
    float m_baseY = 0;
    float m_time = 0;
};

}  // namespace Quillo::Content
