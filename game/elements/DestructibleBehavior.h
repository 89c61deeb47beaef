#pragma once
// The weight test of a destructible model: it shows the weight it needs in pounds, and an animal
// of the tower reaching it either shatters it (the tower is heavy enough) or brings the tower down
// (too light: the animals fall apart and the level is lost a moment later).
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Collider;
class FractureObject;
class TextMesh;
}  // namespace engine

namespace Quillo {

class ITower;
class GameAssets;

class DestructibleBehavior : public engine::Component {
public:
    // Template values. A null catalogue reads the application's one.
    GameAssets* m_assets = nullptr;
    engine::Ref<engine::FractureObject> m_fractureObject;
    float m_requiredTowerWeight = 0.0f;
    engine::Ref<engine::TextMesh> m_textMesh;

    // The label of a weight: the number in the default format followed by " lbs".
    static std::string WeightLabel(float weight);

    bool destroyed() const { return m_destroyed; }

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    // Clears the pieces of a demolished object away a while after it broke.
    void DestroyLastFragments(engine::FractureObject* demolished);

private:
    void Destruction();
    void TooLight(ITower& stack);
    GameAssets* assets() const;

    bool m_destroyed = false;
};

}  // namespace Quillo
