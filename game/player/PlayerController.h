#pragma once
// Moves the runner: the root travels along the track spline at a speed ramped up to the running
// speed, the character child is offset sideways (steered by the drag) and vertically (a small
// ballistic simulation against the floor the level generation hands over every fixed step). It ends
// the run by reaching the finisher stretch or by falling, holds the life points and the short
// invincibility after a revive, and feeds the camera's follow target after the frame.
#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "game/core/GameConfig.h"
#include "game/core/IRunner.h"
#include "game/track/ITrackRunner.h"

class BezierSpline;

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace Quillo {

class ICharacter;

class PlayerController : public engine::Component, public ITrackRunner, public IRunner {
public:
    // Template references. `character` is the visible character's object; its behaviour is reached
    // through the ICharacter component on it.
    engine::Ref<engine::GameObject> character;
    engine::Ref<engine::GameObject> m_camTarget;
    engine::Ref<BezierSpline> m_splineToFollow;
    // Added as is to the vertical speed: the template sets a negative value to pull downward.
    float m_gravity = 15.0f;
    float m_camTargetFollowXMultiplier = 1.0f;
    float m_camTargetFollowYMultiplier = 1.0f;

    bool stopMoving = true;
    // Smoothing states; refVelocity is also the sideways speed in units/s.
    float refVelocity = 0.0f;
    float refAngularVelocity = 0.0f;
    glm::vec3 refCamVelocity{0.0f};
    // A collider on the layer "Animal" entered the runner's trigger: the animal tower takes it from
    // here (its stack manager raises onAnimalAdded with the animal's stack part).
    engine::Event<engine::Collider*> onAnimalTriggerEnter;

    // --- ITrackRunner and IRunner ---------------------------------------------------------
    float splineDist() const override { return m_splineDist; }
    float posX() const override { return m_posX; }
    float posY() const override { return m_posY; }
    // Sideways half-width kept inside the lateral limits, and the height kept below the ceiling.
    float radius() const override { return m_radius; }
    float height() const override { return m_height; }
    bool isDead() const override { return m_isDead; }
    void SetLimits(float min, float max, float height, float maxHeight) override;
    void SetSplineInfos(bool p_overHole, bool p_followSpline, float newSplineDist) override;
    void SetHoleOffsetY(float offsetY) override { m_holeOffsetY = offsetY; }

    void SetSplineDist(float dist) { m_splineDist = dist; }
    float currentSpeed() const { return m_currentSpeed; }
    void SetCurrentSpeed(float speed) { m_currentSpeed = speed; }
    void SetRadius(float r) { m_radius = r; }
    void SetHeight(float h) { m_height = h; }

    // --- read-only properties -------------------------------------------------------------
    engine::Transform* body() const override;
    engine::Transform* root() const override { return transform(); }
    engine::Transform* characterTransform() const;
    BezierSpline* bezierSpline() const { return m_splineToFollow.get(); }
    float targetSpeed() const { return gameConfig().playerSpeed; }
    // Not applied to the forward motion: a fever does not change the runner's speed.
    float feverSpeed() const;
    const GameConfig::GameSettings& gameConfig() const;

    // Runtime state, for the level, the elements, the autoplay and tests.
    int lifePoints() const { return m_lifePoints; }
    bool playing() const { return m_playing; }
    bool isInvincible() const { return m_isInvincible; }
    bool isOverHole() const { return m_isOverHole; }
    bool isFollowingSpline() const { return m_isFollowingSpline; }
    bool isGrounded() const { return m_isGrounded; }
    float targetPosX() const { return m_targetPosX; }
    float speedY() const { return m_speedY; }
    float angleY() const { return m_angleY; }
    float xLimitMin() const { return m_xLimitMin; }
    float xLimitMax() const { return m_xLimitMax; }
    float yLimitMin() const { return m_yLimitMin; }
    float yLimitMax() const { return m_yLimitMax; }
    float holeOffsetY() const { return m_holeOffsetY; }

    // --- operations -----------------------------------------------------------------------
    void StartGame();
    void UpdatePosition(float distDelta);
    void OnHitObstacle() override;
    void TakeDamage(int damage);
    void Kill(bool force) override;
    void Revive();
    void SetInvincible(float time);

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    ICharacter* Character() const;
    engine::Routine SetInvincibleCR(float time);

    float m_radius = 0.6f;
    float m_height = 1.8f;
    int m_lifePoints = 5;
    bool m_playing = false;
    bool m_isDead = false;
    bool m_isInvincible = false;
    bool m_isOverHole = false;
    bool m_isFollowingSpline = true;
    bool m_isGrounded = true;
    float m_posX = 0.0f;
    float m_targetPosX = 0.0f;
    float m_posY = 0.0f;
    float m_speedY = 0.0f;
    float m_angleY = 0.0f;
    float m_xLimitMin = 0.0f;
    float m_xLimitMax = 0.0f;
    float m_yLimitMin = 0.0f;
    float m_yLimitMax = 1000.0f;
    float m_holeOffsetY = 0.0f;
    float m_splineDist = 0.0f;
    float m_currentSpeed = 0.0f;
};

}  // namespace Quillo
