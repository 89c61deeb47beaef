#pragma once
// An obstacle on the road. The record's value selects the kind; the trap shows that kind's model,
// whose mover animates it. A "Player" collider entering one of the model's trigger volumes hits the
// runner; the spring kind waits until the runner comes near before it starts pushing.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Template.h"
#include "game/elements/AGameplayElement.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace Quillo {

class IRunner;

class Trap final : public AGameplayElement {
public:
    enum class TrapType {
        Swatter = 0,
        Pendulum = 1,
        RotatingHammer = 2,
        AlternateDoors = 3,
        Spring = 4,
        SpikeBall = 5,
        FixedHorizontalSaw = 6,
        MovingHorizontalSaw = 7,
        FixedVerticalSaw = 8,
        MovingVerticalSaw = 9,
        FixedSpikeCylinder = 10,
        MovingSpikeCylinder = 11,
    };
    static constexpr int kTrapTypeCount = 12;

    // Every collider entering the trap's trigger volume, whatever it is.
    static inline engine::Event<engine::Collider*> onCollide;
    // Raised once, when the runner comes within m_activationDistance of the trap.
    engine::Event<> onTrapActivate;

    bool isInteractable = true;
    // One model per kind, indexed by kind (template).
    std::vector<engine::Template> traps;
    engine::Ref<engine::GameObject> m_trap;
    float m_positionZ = 0.0f;
    float m_activationDistance = 0.0f;  // template
    TrapType m_lastTrapType = TrapType::Swatter;

    void Configure(const GamePlayElementInfo& element, BezierSpline& spline) override;
    // An authoring preview: placed and showing its model, but it never activates.
    void ConfigureFake(const GamePlayElementInfo& element, BezierSpline& spline) override;

    // The hit. Models forward their trigger volumes' entries here.
    void OnTriggerEnter(engine::Collider* other) override;

    // True from the activation on (for the elements of the model and for tests).
    bool activated() const { return m_activated; }

private:
    void Place(const GamePlayElementInfo& element, BezierSpline& spline);
    engine::Routine ActivationRoutine();
    static IRunner* Runner();

    engine::RoutineHandle m_activation;
    bool m_activated = false;
};

}  // namespace Quillo
