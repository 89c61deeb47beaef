#pragma once
// Destroys its object a while after it starts: for one-shot effects instantiated at runtime.
#include "engine/scene/Component.h"

namespace Quillo::Content {

class TimedDestroy : public engine::Component {
public:
    float lifetime = 1.5f;

    void Start() override;
};

}  // namespace Quillo::Content
