#pragma once
// An animal lying on the track, waiting to be picked up. The level record's colour index is the
// animal kind; the element shows that kind's template as its child.
#include "engine/core/Object.h"
#include "game/elements/AGameplayElement.h"
#include "game/player/AnimalKind.h"

namespace Quillo {

class GameAssets;

class BaseAnimal : public AGameplayElement {
public:
    // Null reads the application's catalogue.
    GameAssets* m_assets = nullptr;
    Animal m_animalType = Animal::elephant;
    engine::Ref<engine::GameObject> m_currentAnimal;

    void Configure(const GamePlayElementInfo& element, BezierSpline& spline) override;
};

}  // namespace Quillo
