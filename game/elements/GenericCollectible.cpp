/*
 * Sets up a pickup from its record and reports it when collected. Configure stores amount and
 * kind; InvokeCollectedAction later raises both on a static event, so one subscription hears every
 * pickup of this class.
 */
#include "game/elements/GenericCollectible.h"

#include "engine/scene/GameObject.h"

namespace Quillo {

void GenericCollectible::Configure(const GamePlayElementInfo& element, BezierSpline& spline) {
    m_value = element.value;
    Collectible::Configure(element, spline);
    const int index = ModelIndex(element.colorIndex, m_collectibles.size(), "GenericCollectible", "model templates");
    if (index >= 0) {
        // Without a pivot the model goes under the pickup's own object.
        engine::GameObject* parent = m_pivot ? m_pivot.get() : gameObject();
        int kind = static_cast<int>(m_type);
        SwapModel(m_collectible, kind, element.colorIndex, m_collectibles[static_cast<std::size_t>(index)], *parent);
    }
    m_type = static_cast<CollectibleType>(element.colorIndex);
}

void GenericCollectible::InvokeCollectedAction() {
    onGenericCollectibleCollected.Raise(m_type, m_value);
}

}  // namespace Quillo
