#pragma once
// Keeps the runner's crowd counter over the top of the tower and feeds it the tower's size: the
// number of animals carried, and a "+1" / "-2" pop-up whenever that number changes during a run.
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace Quillo {
class AnimalStackManager;
class CrowdCounter;
}  // namespace Quillo

namespace Quillo::Content {

class CrowdCounterFeed : public engine::Component {
public:
    // World units between the top animal and the counter.
    static constexpr float kHeightAboveTower = 1.4f;

    engine::Ref<AnimalStackManager> m_stack;
    engine::Ref<CrowdCounter> m_counter;

    void LateUpdate() override;

private:
    int m_lastCount = -1;
};

// Adds the counter (two world labels) and its feed to a runner that carries a tower.
void AttachCrowdCounter(engine::GameObject& runner, AnimalStackManager& stack);

}  // namespace Quillo::Content
