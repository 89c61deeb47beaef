#pragma once
// A plain wall block on the track that can be thrown aside: once destroyed it turns solid, flies off
// forward and to one side (alternating sides from wall to wall), shrinks away and is gone.
#include "engine/core/Object.h"
#include "game/elements/AGameplayElement.h"

namespace engine {
class BoxCollider;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace Quillo {

class WallGPE : public AGameplayElement {
public:
    // Template values.
    engine::Ref<engine::GameObject> m_wallParent;
    engine::Ref<engine::BoxCollider> m_triggerCollider;
    engine::Ref<engine::Rigidbody> m_rigidbody;

    bool isDestructible = false;
    bool m_destroyed = false;
    // Shared by every wall: the side of the next ejection, flipped by each one.
    static inline bool m_ejectDirRight = false;

    void Configure(const GamePlayElementInfo& element, BezierSpline& spline) override;
    // Throws the wall aside; later calls do nothing.
    void DestroyWall();
};

}  // namespace Quillo
