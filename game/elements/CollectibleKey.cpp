/*
 * Reports a key through the shared pickup event, without an amount.
 */
#include "game/elements/CollectibleKey.h"

namespace Quillo {

void CollectibleKey::InvokeCollectedAction() {
    onKeyCollected.Raise();
}

}  // namespace Quillo
