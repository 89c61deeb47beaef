/*
 * Configure places the trap, shows the model for the record's value and starts a coroutine that
 * checks the runner's distance every frame. When the runner is near enough, it raises
 * onTrapActivate and ends. Hits are separate: OnTriggerEnter reports each collider and passes a
 * player's on to the runner, whether or not the trap has activated.
 */
#include "game/elements/Trap.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameManager.h"
#include "game/core/IRunner.h"

namespace Quillo {

void Trap::Place(const GamePlayElementInfo& element, BezierSpline& spline) {
    m_positionZ = element.positionZ;
    AGameplayElement::Configure(element, spline);
    const int index = ModelIndex(element.value, traps.size(), "Trap", "trap models");
    if (index < 0) return;
    int kind = static_cast<int>(m_lastTrapType);
    SwapModel(m_trap, kind, index, traps[static_cast<std::size_t>(index)], *gameObject());
    m_lastTrapType = static_cast<TrapType>(kind);
}

void Trap::Configure(const GamePlayElementInfo& element, BezierSpline& spline) {
    Place(element, spline);
    // Without a GameManager the trap is placed but starts no wait for a runner.
    if (!GameManager::Instance()) return;
    // A second configuration waits for the runner again instead of activating twice.
    if (m_activation) StopCoroutine(m_activation);
    m_activated = false;
    m_activation = StartCoroutine(ActivationRoutine());
}

void Trap::ConfigureFake(const GamePlayElementInfo& element, BezierSpline& spline) {
    Place(element, spline);
}

IRunner* Trap::Runner() {
    const GameManager* gm = GameManager::Instance();
    return gm ? gm->runner() : nullptr;
}

engine::Routine Trap::ActivationRoutine() {
    // Until a level has a runner there is nobody to come near.
    for (;;) {
        const IRunner* runner = Runner();
        // A trap at 50 with an activation distance of 10 triggers once the runner's distance
        // reaches 40.
        if (runner && runner->splineDist() >= m_positionZ - m_activationDistance) break;
        co_await engine::NextFrame();
    }
    // Set before the event, so subscribers already see activated() as true.
    m_activated = true;
    onTrapActivate.Raise();
}

void Trap::OnTriggerEnter(engine::Collider* other) {
    onCollide.Raise(other);
    if (!other || !isInteractable || !other->gameObject()->CompareTag("Player")) return;
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->gameState() != GameManager::GameState::InGame) return;
    if (IRunner* runner = Runner()) runner->OnHitObstacle();
}

}  // namespace Quillo
