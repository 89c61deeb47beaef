/*
 * Turns a level record into a visible destructible: the base class places the element, then the
 * colour index selects a catalogue template that replaces the current model.
 */
#include "game/elements/DestructibleObjectBase.h"

#include "engine/scene/GameObject.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameAssets.h"

namespace Quillo {

void DestructibleObjectBase::Configure(const GamePlayElementInfo& element, BezierSpline& spline) {
    AGameplayElement::Configure(element, spline);
    const GameAssets* assets = m_assets ? m_assets : ApplicationManager::assets();
    const int index = ModelIndex(element.colorIndex, assets ? assets->destructiblesTemplates.size() : 0,
                                 "DestructibleObjectBase", "destructible templates");
    // This return also guards the catalogue access below: without a catalogue the count passed to
    // ModelIndex is 0, and a negative result must leave before assets is dereferenced.
    if (index < 0) return;
    // The stored kind is the clamped one, so it always names a model that exists.
    int kind = static_cast<int>(m_destructibleType);
    SwapModel(m_currentObj, kind, index, assets->destructiblesTemplates[static_cast<std::size_t>(index)], *gameObject());
    m_destructibleType = static_cast<DestructibleObj>(kind);
}

}  // namespace Quillo
