#include "content/elements/TrapHitRelay.h"

#include "game/elements/Trap.h"

namespace Quillo::Content {

void TrapHitRelay::OnTriggerEnter(engine::Collider* other) {
    // Looked up on each entry: a model may be shown by another trap than the one it was made for.
    if (Trap* trap = GetComponentInParent<Trap>()) trap->OnTriggerEnter(other);
}

}  // namespace Quillo::Content
