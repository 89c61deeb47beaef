/*
 * Places gates and spends a whole side-by-side choice at once. Configure registers the portal with
 * the level's linker under its group; on the player's touch OnTriggerEnter runs the concrete
 * portal's action, marks it used and then marks its group. The linker is optional: without one a
 * portal works alone.
 */
#include "game/elements/Portal.h"

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/elements/LinkGroups.h"
#include "game/elements/PortalLinker.h"

namespace Quillo {

void Portal::Awake() {
    // The first portal of a level carries the linker; the next one made after it is gone starts anew.
    EnsureLinker<PortalLinker>(*gameObject());
}

void Portal::PlaceAndScale(const GamePlayElementInfo& element, BezierSpline& spline) {
    AGameplayElement::Configure(element, spline);
    transform()->SetLocalScale(glm::vec3(element.width, element.height, 1.0f));
}

void Portal::Configure(const GamePlayElementInfo& element, BezierSpline& spline) {
    // The cut falls at whole numbers, not at a distance: portals at 39.98 and 40.02 land in groups
    // 39 and 40 and are not linked.
    m_patternIndex = LinkGroups<Portal>::GroupOf(element.positionZ);
    if (PortalLinker* linker = PortalLinker::Instance.get()) linker->AddPortal(this, m_patternIndex);
    PlaceAndScale(element, spline);
}

void Portal::ConfigureFake(const GamePlayElementInfo& element, BezierSpline& spline) {
    PlaceAndScale(element, spline);
}

void Portal::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Player") || m_used) return;
    // Runs before SetUsed, so whatever reacts to the portal here still finds it unspent.
    TriggerEnter(other);
    SetUsed();
    if (PortalLinker* linker = PortalLinker::Instance.get()) {
        for (const engine::Ref<Portal>& p : linker->GetNeighbors(m_patternIndex)) {
            // Neighbours are only marked, never triggered, so one choice has one effect; a
            // reference whose portal is gone is skipped.
            if (Portal* neighbor = p.get()) neighbor->SetUsed();
        }
    }
}

}  // namespace Quillo
