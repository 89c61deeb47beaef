#pragma once
// A destructible placed on the track (a weight wall). The level record's colour index picks the
// kind; the element shows that kind's model from the catalogue's destructible list as its child.
#include "engine/core/Object.h"
#include "game/elements/AGameplayElement.h"

namespace Quillo {

class GameAssets;

// Kinds of destructible; a kind indexes the catalogue's destructible templates.
enum class DestructibleObj { wall = 0, metalWall = 1 };

class DestructibleObjectBase : public AGameplayElement {
public:
    // Null reads the application's catalogue.
    GameAssets* m_assets = nullptr;
    DestructibleObj m_destructibleType = DestructibleObj::wall;
    engine::Ref<engine::GameObject> m_currentObj;

    void Configure(const GamePlayElementInfo& element, BezierSpline& spline) override;
};

}  // namespace Quillo
