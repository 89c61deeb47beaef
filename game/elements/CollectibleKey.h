#pragma once
// A key for the chest room; the level and the game panel count it.
#include "engine/core/Event.h"
#include "game/core/PickupEvents.h"
#include "game/elements/Collectible.h"

namespace Quillo {

class CollectibleKey : public Collectible {
public:
    static inline engine::Event<>& onKeyCollected = PickupEvents::keyCollected;

    void InvokeCollectedAction() override;
};

}  // namespace Quillo
