#pragma once
// A coin: its record's value is the amount the level adds to the run's soft currency.
#include "engine/core/Event.h"
#include "game/core/PickupEvents.h"
#include "game/elements/Collectible.h"

namespace Quillo {

class CollectibleSoftCurrency : public Collectible {
public:
    static inline engine::Event<int>& onSoftCurrencyCollected = PickupEvents::softCurrencyCollected;

    void Configure(const GamePlayElementInfo& element, BezierSpline& spline) override;
    void InvokeCollectedAction() override;
};

}  // namespace Quillo
