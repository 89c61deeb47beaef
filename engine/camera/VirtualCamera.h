#pragma once
// A virtual camera: the camera brain shows the enabled one of highest priority.
#include "engine/scene/Component.h"

namespace engine {

class VirtualCamera : public Component {
public:
    int priority = 0;
    // Distance the follow keeps between the camera and its target.
    float cameraDistance = 10.0f;
};

}  // namespace engine
