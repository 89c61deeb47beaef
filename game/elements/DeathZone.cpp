#include "game/elements/DeathZone.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameManager.h"
#include "game/core/RunnerLevel.h"
#include "game/player/PlayerController.h"

namespace Quillo {

void DeathZone::OnTriggerEnter(engine::Collider* other) {
    if (!other || !isInteractable || !other->gameObject()->CompareTag("Player")) return;
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->gameState() != GameManager::GameState::InGame) return;
    RunnerLevel* level = gm->level();
    if (PlayerController* runner = level ? level->player() : nullptr) runner->Kill(false);
}

}  // namespace Quillo
