#pragma once
// Tells others that its object is going away, so they can drop what they keep about it.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace Quillo::Helpers {

class DestroyNotifier : public engine::Component {
public:
    // Raised once, from OnDestroy, with the object being destroyed (still alive while handlers run).
    engine::Event<engine::GameObject*> onDestroyed;

    void OnDestroy() override;
};

}  // namespace Quillo::Helpers
