/*
 * Stores the record's value when configured and sends it with the event once the collect delay
 * ends.
 */
#include "game/elements/CollectibleSoftCurrency.h"

namespace Quillo {

void CollectibleSoftCurrency::Configure(const GamePlayElementInfo& element, BezierSpline& spline) {
    Collectible::Configure(element, spline);
    m_value = element.value;
}

void CollectibleSoftCurrency::InvokeCollectedAction() {
    onSoftCurrencyCollected.Raise(m_value);
}

}  // namespace Quillo
