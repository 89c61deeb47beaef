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

    // The counter lives at the scene's root (nothing that looks over the runner meets it) and goes
    // with the runner.
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    int m_lastCount = -1;
    bool m_wasInRun = false;
};

// Adds the feed to a runner that carries a tower; the feed makes the counter (two world labels).
void AttachCrowdCounter(engine::GameObject& runner, AnimalStackManager& stack);

}  // namespace Quillo::Content
