#pragma once
// Two pushers that wait for their trap's activation (the runner coming near), then take turns:
// a random one pushes out to its end point and back, and the other one starts a push later.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"

namespace engine {
class GameObject;
}

namespace Quillo {

class SpringTrap : public engine::Component {
public:
    // End points and the parts that move to them, paired by index (template). An end point is
    // read in the space of its part's parent.
    std::vector<engine::Ref<engine::GameObject>> m_targetsArray;
    std::vector<engine::Ref<engine::GameObject>> m_moveablePartsArray;
    float m_duration = 2.0f;       // one push
    float m_pauseDuration = 1.0f;  // rest at each end, split in halves

    bool activated() const { return m_activated; }
    // The part that pushed first, or -1 before the activation.
    int firstPart() const { return m_firstPart; }

    void Awake() override;
    void OnDestroy() override;
    // Starts the pushes; a second activation changes nothing.
    void Activate();

private:
    int PartCount() const;
    void StartPart(int index);
    engine::Routine StartSecondPart(int index);

    std::vector<engine::Sequence> m_sequences;
    bool m_activated = false;
    int m_firstPart = -1;
};

}  // namespace Quillo
