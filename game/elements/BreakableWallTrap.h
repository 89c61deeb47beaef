#pragma once
// A brick wall across the road, built from brick templates in a running bond and holding a power
// counter. Reaching it closes the road (a blocking collider and two side walls sliding in);
// damage lowers the power with a jolt, and at zero the bricks burst apart and the wall goes.
// Walls of one link group are reached as one.
#include <array>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "game/elements/AGameplayElement.h"

namespace engine {
class BoxCollider;
class Collider;
class GameObject;
class Rigidbody;
class TextMesh;
}  // namespace engine

namespace Quillo {

class BreakableWallTrap : public AGameplayElement {
public:
    // The runner reached a wall.
    static inline engine::Event<BreakableWallTrap*> onCollideBreakableWall;

    // Template values.
    engine::Ref<engine::TextMesh> m_counterText;
    engine::Ref<engine::GameObject> m_counterTfm;
    // One brick: a body whose x scale is the brick width.
    engine::Template m_brickTemplate;
    float m_brickWidth = 1.0f;
    float m_brickHeight = 0.5f;
    float m_spacing = 0.05f;
    // Shape of the jolt on damage over its 0.5 s: 0 at rest, 1 at the farthest push.
    engine::AnimationCurve m_damageCurve;
    // How far the jolt pushes the wall back along the road at its peak.
    float m_joltDistance = 0.35f;
    engine::Ref<engine::GameObject> m_blocCollider;
    engine::Ref<engine::BoxCollider> m_triggerCollider;
    std::array<engine::Ref<engine::GameObject>, 2> m_invisibleWallArray;
    glm::vec3 breakWallForceMin{0.0f};
    glm::vec3 breakWallForceMax{0.0f};
    int m_lineCount = 5;

    int m_horizontalBrickCount = 0;
    std::vector<engine::Ref<engine::Rigidbody>> m_partRBList;
    glm::vec3 m_localPos{0.0f};
    int power = 0;
    int m_patternIndex = 0;

    bool Used() const { return m_used; }
    void SetUsed(bool used) { m_used = used; }
    bool broken() const { return m_broken; }
    const engine::Tween& damageTween() const { return m_damageTween; }

    void Awake() override;
    void Configure(const GamePlayElementInfo& element, BezierSpline& spline) override;
    // The authoring preview: keeps the stored brick count, width and trigger size and places the
    // wall only by its own rule.
    void ConfigureFake(const GamePlayElementInfo& element, BezierSpline& spline) override;
    void OnTriggerEnter(engine::Collider* other) override;

    void TakeDamage(int hpLoss);
    void BreakWall();

private:
    void BuildBricks();
    void PlaceOnTrack(const GamePlayElementInfo& element, BezierSpline& spline);
    void SetJolt(float amount);
    void ShowPower();

    bool m_used = false;
    bool m_broken = false;
    engine::Tween m_damageTween;
    std::vector<engine::Ref<engine::GameObject>> m_lines;
};

}  // namespace Quillo
