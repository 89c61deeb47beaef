#pragma once
// What the pickups on the road announce. The events sit below the pickups, so the level that counts
// them needs no pickup class; the pickups name them as their own (CollectibleKey::onKeyCollected).
#include "engine/core/Event.h"

namespace Quillo::PickupEvents {

inline engine::Event<> keyCollected;
// The coin's record value, before the level's per-pickup gain.
inline engine::Event<int> softCurrencyCollected;

}  // namespace Quillo::PickupEvents
