/*
 * Flips listed colliders and bodies between two states and remembers the last one, so asking for
 * the same state again touches nothing.
 */
#include "game/player/Ragdoll.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/AnimalAnimator.h"

namespace Quillo {

void Ragdoll::Awake() {
    // The remembered state starts as true, so this switch passes the equality check and reaches
    // the lists.
    if (!m_enabledByDefault) SetRagdollState(false);
}

void Ragdoll::SetRagdollState(bool enableRagdoll) {
    if (m_enabled == enableRagdoll) return;
    m_enabled = enableRagdoll;
    for (const auto& c : m_ragdollCols) {
        if (c) c->SetEnabled(!enableRagdoll);
    }
    for (const auto& rb : m_ragdollRbs) {
        if (rb) rb->SetIsKinematic(enableRagdoll);
    }
}

void Ragdoll::RagdollAnimatorSwitch(AnimalAnimator* animator, bool enableRagdoll) {
    if (animator) animator->SetEnabled(!enableRagdoll);
    SetRagdollState(enableRagdoll);
}

}  // namespace Quillo
