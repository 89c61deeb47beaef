/*
 * Kills the runner when the player enters the volume, but only while the zone is interactable and
 * a run is in progress; otherwise contact does nothing.
 */
#include "game/elements/DeathZone.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameManager.h"
#include "game/core/IRunner.h"

namespace Quillo {

void DeathZone::OnTriggerEnter(engine::Collider* other) {
    if (!other || !isInteractable || !other->gameObject()->CompareTag("Player")) return;
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->gameState() != GameManager::GameState::InGame) return;
    if (IRunner* runner = gm->runner()) runner->Kill(false);
}

}  // namespace Quillo
