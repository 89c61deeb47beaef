/*
 * Moves the runner's root along the spline while the character below it takes the sideways and
 * vertical offset. Each fixed step steers, applies gravity, poses the character, then advances
 * along the track and tests for a fall and for the finish. Track code feeds in floor height, side
 * limits and hole state through SetLimits and SetSplineInfos, and the next step works from those
 * values. Death and stopping are flags that FixedUpdate checks, so Kill and Revive need not touch
 * the movement itself.
 */
#include "game/player/PlayerController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/helpers/ScreenShakeHelper.h"
#include "game/player/ICharacter.h"
#include "game/player/InputManager.h"
#include "game/presentation/FXManager.h"
#include "game/track/BezierSpline.h"

namespace Quillo {

using GameState = GameManager::GameState;

const GameConfig::GameSettings& PlayerController::gameConfig() const {
    // Static because the function returns a reference, which must outlive the call when there is
    // no application config.
    static const GameConfig defaults;
    const GameConfig* c = ApplicationManager::config();
    return c ? c->game : defaults.game;
}

ICharacter* PlayerController::Character() const {
    return character ? character->GetComponent<ICharacter>() : nullptr;
}

engine::Transform* PlayerController::body() const {
    const ICharacter* c = Character();
    return c ? c->body() : nullptr;
}

engine::Transform* PlayerController::characterTransform() const {
    return character ? character->transform() : nullptr;
}

float PlayerController::feverSpeed() const {
    const ICharacter* c = Character();
    return c && c->Fever() ? gameConfig().feverSpeedMultiplier : 1.0f;
}

void PlayerController::Awake() {
    const auto& game = gameConfig();
    // The radius is taken off both sides so the runner's edge, not its centre, stops at the road's
    // edge: a width of 6 and a radius of 0.5 give -2.5 to 2.5.
    m_xLimitMin = m_radius - game.roadWidth / 2.0f;
    m_xLimitMax = game.roadWidth / 2.0f - m_radius;
    m_lifePoints = game.playerLifepoints;
}

void PlayerController::StartGame() {
    m_playing = true;
    stopMoving = false;
    m_splineDist = 30.0f;
    m_currentSpeed = 0.0f;
}

void PlayerController::FixedUpdate() {
    if (m_isDead || !m_playing) return;
    const GameManager* gm = GameManager::Instance();
    // Without a game manager the state counts as InMenu: the runner still advances but takes no
    // steering input.
    const GameState state = gm ? gm->gameState() : GameState::InMenu;
    if (state == GameState::InFinisher || state == GameState::EndGame) return;

    const auto& game = gameConfig();
    const float dt = engine::Time::fixedDeltaTime();
    if (state == GameState::InGame) {
        // Clamped on every step, also without input, so narrowing limits push the target inward.
        m_targetPosX = engine::Mathf::Clamp(m_targetPosX + InputControllers::InputManager::moveDelta().x * game.sensibility,
                                            m_xLimitMin, m_xLimitMax);
    }
    // This call updates refVelocity, which the lean below uses as its target angle, so the two
    // lines must stay in this order.
    m_posX = engine::Mathf::SmoothDamp(m_posX, m_targetPosX, refVelocity, game.moveHorizontalSmoothDamp, dt);
    // Leans into the steering: one degree per unit/s of sideways speed.
    m_angleY = engine::Mathf::SmoothDamp(m_angleY, refVelocity, refAngularVelocity, game.rotateYSmoothDamp, dt);

    // Over a hole there is no floor to land on, so the fall goes on until UpdatePosition finds the
    // runner too low. Elsewhere landing needs a downward speed, which lets a runner launched by
    // SetLimits leave the ground.
    if (m_isOverHole || m_posY > m_yLimitMin) {
        m_isGrounded = false;
        m_speedY += m_gravity * dt;
        m_posY += m_speedY * dt;
        if (!m_isOverHole && m_posY < m_yLimitMin && m_speedY < 0.0f) {
            m_speedY = 0.0f;
            m_isGrounded = true;
            m_posY = m_yLimitMin;
        }
    }

    if (engine::Transform* t = characterTransform()) {
        t->SetLocalPosition({m_posX, m_posY, 0.0f});
        t->SetLocalRotation(engine::Quat::AngleAxis(m_angleY, engine::Vec3::up));
    }

    // Stopped (a wall held against the tower), the runner stays where it is.
    if (stopMoving) return;
    // The gain per second equals the top speed, so full speed takes about one second whatever its
    // value: at 10 units/s and a 0.02 s step, 0.2 is added per step for about 50 steps.
    if (m_currentSpeed < game.playerSpeed) m_currentSpeed = std::min(m_currentSpeed + game.playerSpeed * dt, game.playerSpeed);
    UpdatePosition(m_currentSpeed * dt);

    const BezierSpline* spline = m_splineToFollow.get();
    // UpdatePosition may just have killed the runner; this second check keeps a fatal step from
    // also winning the level.
    if (!spline || m_isDead) return;
    const float finish = spline->TotalLength() - game.finisherRoadDist;
    if (m_splineDist >= finish) {
        // Pulls an overshoot back, so the stored distance ends exactly on the line.
        m_splineDist = finish;
        // The run has no separate finisher phase: reaching the line is the finisher (a running
        // fever ends, the hints switch), then the win. LevelWon ends the InGame state, so the
        // first check above stops the runner from now on.
        Level::onReachFinisher.Raise();
        if (GameManager* manager = GameManager::Instance()) manager->LevelWon();
    }
}

// Advances the root by distDelta, either along the spline or straight ahead over a hole, then
// tests the runner's height. Without a spline only the distance counts up, with no pose and no
// fall test.
void PlayerController::UpdatePosition(float distDelta) {
    const BezierSpline* spline = m_splineToFollow.get();
    if (!spline) {
        m_splineDist += distDelta;
        return;
    }
    // The frame is read at the distance before the move.
    const glm::vec3 tangent = spline->GetDirectionFromDist(m_splineDist);
    const float bank = spline->GetAngleFromdist(m_splineDist);
    const glm::vec3 side = spline->GetNormalFromdist(m_splineDist);
    m_splineDist += distDelta;

    engine::Transform* t = transform();
    float tested = 0.0f;
    float threshold = 0.0f;
    if (m_isFollowingSpline) {
        // Turning the side vector about the tangent by the bank angle and crossing it with the
        // tangent gives an up vector square to the path, so the runner tilts with the road.
        const glm::vec3 up = glm::cross(engine::Quat::AngleAxis(bank, tangent) * side, tangent);
        t->SetPositionAndRotation(spline->GetPointInWorldFromdist(m_splineDist), engine::Quat::LookRotation(tangent, up));
        tested = m_posY;
        threshold = -0.2f;
    } else {
        // Crossing a hole: straight ahead, measured against the far side's height.
        t->SetPosition(t->position() + t->forward() * distDelta);
        // With a hole offset of -3, a height of -3.5 tests as -0.5 and survives, while -4.2 tests
        // as -1.2 and kills.
        tested = m_posY - m_holeOffsetY;
        threshold = -1.0f;
    }
    // Falls kill even an invincible runner.
    if (tested < threshold) Kill(true);
}

// Takes the raw edges and floor height of the ground under the runner and insets the sides by its
// radius. A floor below the runner changes neither height nor speed here; FixedUpdate then lets it
// fall.
void PlayerController::SetLimits(float min, float max, float height, float maxHeight) {
    m_xLimitMin = min + m_radius;
    m_xLimitMax = max - m_radius;
    m_yLimitMin = height;
    m_yLimitMax = maxHeight - m_height;
    if (m_posY < height) {
        // Lifted at once, keeping the rise as upward speed: the top of a slope launches the runner.
        m_speedY = (height - m_posY) / engine::Time::fixedDeltaTime();
        m_posY = height;
    } else if (m_posY == height) {
        m_speedY = 0.0f;
        m_isGrounded = true;
    }
}

void PlayerController::SetSplineInfos(bool p_overHole, bool p_followSpline, float newSplineDist) {
    m_isOverHole = p_overHole;
    // -1 means "keep the current distance". For another value the height is shifted by the hole
    // offset, and the zero step repeats the placement and fall test without advancing.
    if (newSplineDist != -1.0f) {
        m_splineDist = newSplineDist;
        m_posY -= m_holeOffsetY;
        UpdatePosition(0.0f);
    }
    m_isFollowingSpline = p_followSpline;
}

void PlayerController::OnHitObstacle() {
    if (gameConfig().obstaclesInstantKillPlayer) {
        Kill(false);
    } else {
        TakeDamage(1);
    }
}

void PlayerController::TakeDamage(int damage) {
    if (m_isInvincible) return;
    // Clamping at zero lets the equality test below catch overshoot: 1 point minus 2 damage still
    // kills.
    m_lifePoints = std::max(m_lifePoints - damage, 0);
    if (m_lifePoints == 0) Kill(false);
}

// Force bypasses invincibility, as falls need. The flags set here halt FixedUpdate until Revive
// clears them.
void PlayerController::Kill(bool force) {
    if (m_isInvincible && !force) return;
    m_isDead = true;
    stopMoving = true;
    if (ICharacter* c = Character()) c->Kill();
    FXManager::Shake(Helpers::ShakePreset::Hard);
    if (GameManager* gm = GameManager::Instance()) gm->LevelFailed();
}

// Distance and speed are left as they were, so the run resumes from where it stopped, with full
// life points and a spell of invincibility.
void PlayerController::Revive() {
    if (ICharacter* c = Character()) c->Revive();
    m_lifePoints = gameConfig().playerLifepoints;
    FXManager::LaunchVibration(engine::HapticTypes::HeavyImpact);
    m_isDead = false;
    stopMoving = false;
    SetInvincible(gameConfig().retryInvincibleTime);
}

void PlayerController::SetInvincible(float time) {
    m_isInvincible = true;
    StartCoroutine(SetInvincibleCR(time));
}

engine::Routine PlayerController::SetInvincibleCR(float time) {
    // Overlapping routines are not cancelled: the first to finish clears the flag.
    m_isInvincible = true;
    co_await engine::WaitForSeconds(time);
    m_isInvincible = false;
}

void PlayerController::OnTriggerEnter(engine::Collider* other) {
    // Only colliders on the Animal layer are passed on to the event's listeners.
    if (!other || other->gameObject()->layer() != engine::Layers::NameToLayer("Animal")) return;
    onAnimalTriggerEnter.Raise(other);
}

// Eases the camera target towards a scaled share of the runner's offset: with an X multiplier of
// 0.5, a runner 2 units to the side pulls it 1 unit.
void PlayerController::LateUpdate() {
    engine::GameObject* target = m_camTarget.get();
    if (!target) return;
    engine::Transform* t = target->transform();
    const glm::vec3 goal(m_posX * m_camTargetFollowXMultiplier, m_posY * m_camTargetFollowYMultiplier, 0.0f);
    t->SetLocalPosition(engine::Vec3::SmoothDamp(t->localPosition(), goal, refCamVelocity, gameConfig().camSmoothDamp,
                                                 engine::Time::deltaTime()));
}

}  // namespace Quillo
