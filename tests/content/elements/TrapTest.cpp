// Traps and death zones against the real runner: every hit below comes from the runner's trigger
// meeting a model's trigger volume in a physics step.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/elements/DeathZone.h"
#include "game/elements/RotatingPlatform.h"
#include "game/elements/SpringTrap.h"
#include "tests/content/elements/TrapFixture.h"

using Quillo::DeathZone;
using Quillo::GameManager;
using Quillo::SpringTrap;
using Quillo::Trap;
using Quillo::test::TrapGame;
using State = GameManager::GameState;
using Kind = Trap::TrapType;

namespace {

int K(Kind kind) {
    return static_cast<int>(kind);
}

// Moves a trap out of the runner's reach and back, so the physics sees a fresh entry.
void HitAgain(TrapGame& f, engine::GameObject& trap) {
    const glm::vec3 p = trap.transform()->localPosition();
    trap.transform()->SetLocalPosition(p + glm::vec3(0.0f, 20.0f, 0.0f));
    f.h.Frames(1);
    trap.transform()->SetLocalPosition(p);
    f.h.Frames(1);
}

}  // namespace

// The fixed kinds block a lane: a runner in it dies, one clear of it runs on.
TEST(Trap, ARunnerInAFixedTrapsLaneIsKilledAndOneBesideItRunsOn) {
    const struct {
        Kind kind;
        float x;  // the trap's offset; the runner keeps to the middle
        bool killed;
    } cases[] = {
        {Kind::FixedVerticalSaw, 0.0f, true},    {Kind::FixedVerticalSaw, 1.4f, true},
        {Kind::FixedVerticalSaw, -2.0f, false},  {Kind::FixedHorizontalSaw, 1.4f, true},
        {Kind::FixedHorizontalSaw, 2.0f, false}, {Kind::FixedSpikeCylinder, -1.4f, true},
        {Kind::FixedSpikeCylinder, 2.0f, false},
    };
    for (const auto& c : cases) {
        TrapGame f;
        std::vector<engine::Collider*> entered;
        auto sub = Trap::onCollide.Subscribe([&](engine::Collider* other) { entered.push_back(other); });
        ASSERT_NE(f.Spawn(K(c.kind), 60.0f, c.x), nullptr);
        f.gm().StartGame();
        f.RunFor(2.5);
        EXPECT_EQ(f.runner().isDead(), c.killed) << static_cast<int>(c.kind) << " at " << c.x;
        EXPECT_EQ(f.losses, c.killed ? 1 : 0);
        if (c.killed) {
            EXPECT_TRUE(std::any_of(entered.begin(), entered.end(),
                                    [](engine::Collider* e) { return e->gameObject()->CompareTag("Player"); }));
            EXPECT_LT(f.runner().splineDist(), 60.0f);
        } else {
            EXPECT_GT(f.runner().splineDist(), 70.0f) << "ran past it";
        }
    }
}

// Only the runner, only while the run is on, and only an interactable trap.
TEST(Trap, HitsOnlyTheRunnerDuringTheRunWhileInteractable) {
    const struct {
        State state;
        bool interactable;
        bool hit;
    } cases[] = {
        {State::InMenu, true, false},  {State::InFinisher, true, false}, {State::EndGame, true, false},
        {State::InGame, false, false}, {State::InGame, true, true},
    };
    for (const auto& c : cases) {
        TrapGame f;
        f.game().obstaclesInstantKillPlayer = false;
        int collides = 0;
        auto sub = Trap::onCollide.Subscribe([&](engine::Collider*) { ++collides; });
        f.gm().SetGameState(c.state);
        const int lives = f.runner().lifePoints();
        Trap* trap = f.Spawn(K(Kind::FixedVerticalSaw), TrapGame::kStart);
        ASSERT_NE(trap, nullptr);
        trap->isInteractable = c.interactable;
        f.h.Frames(2);
        EXPECT_GE(collides, 1) << "the runner's trigger entered";
        EXPECT_EQ(f.runner().lifePoints(), lives - (c.hit ? 1 : 0)) << static_cast<int>(c.state);
        EXPECT_FALSE(f.runner().isDead());
    }
}

TEST(Trap, OtherCollidersAreReportedButDoNotHit) {
    TrapGame f;
    f.game().obstaclesInstantKillPlayer = false;
    f.gm().SetGameState(State::InGame);
    std::vector<engine::Collider*> entered;
    auto sub = Trap::onCollide.Subscribe([&](engine::Collider* other) { entered.push_back(other); });
    Trap* trap = f.Spawn(K(Kind::FixedHorizontalSaw), 100.0f);
    ASSERT_NE(trap, nullptr);
    // A ball on a kinematic body dropped onto the saw: not the runner.
    engine::GameObject* ball = engine::GameObject::Create("Ball");
    ball->transform()->SetPosition(trap->transform()->position() + glm::vec3(0.0f, 0.5f, 0.0f));
    ball->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    ball->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    const int lives = f.runner().lifePoints();
    f.h.Frames(2);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered.front()->gameObject(), ball);
    EXPECT_EQ(f.runner().lifePoints(), lives);
}

// Without instant kill each hit costs a life point, and the revive's invincibility shields the runner.
TEST(Trap, FiveHitsKillWithoutInstantKillAndHitsWhileInvincibleCostNothing) {
    TrapGame f;
    f.KeepLevelAfterLoss();
    f.game().obstaclesInstantKillPlayer = false;
    ASSERT_EQ(f.game().playerLifepoints, 5);
    f.gm().SetGameState(State::InGame);
    Trap* trap = f.Spawn(K(Kind::FixedVerticalSaw), TrapGame::kStart);
    ASSERT_NE(trap, nullptr);
    f.h.Frames(2);  // hit 1
    for (int hit = 2; hit <= 4; ++hit) HitAgain(f, *trap->gameObject());
    EXPECT_EQ(f.runner().lifePoints(), 1);
    EXPECT_FALSE(f.runner().isDead());
    EXPECT_EQ(f.losses, 0);
    HitAgain(f, *trap->gameObject());
    EXPECT_TRUE(f.runner().isDead());
    EXPECT_EQ(f.losses, 1);

    f.runner().Revive();
    f.gm().Revive();
    ASSERT_TRUE(f.runner().isInvincible());
    for (int hit = 0; hit < 6; ++hit) HitAgain(f, *trap->gameObject());
    f.game().obstaclesInstantKillPlayer = true;
    HitAgain(f, *trap->gameObject());
    EXPECT_FALSE(f.runner().isDead());
    EXPECT_EQ(f.runner().lifePoints(), 5);

    f.h.Seconds(f.game().retryInvincibleTime);
    ASSERT_FALSE(f.runner().isInvincible());
    HitAgain(f, *trap->gameObject());
    EXPECT_TRUE(f.runner().isDead());
    EXPECT_EQ(f.losses, 2);
}

// The spring's pushers stay in until the runner comes within the activation distance; a trap
// configured for a preview never wakes up.
TEST(Trap, SpringPushersWaitForTheRunnerAndAPreviewNeverActivates) {
    TrapGame f;
    f.KeepLevelAfterLoss();  // the runner meets the spring in the end
    Trap* spring = f.Spawn(K(Kind::Spring), 200.0f);
    ASSERT_NE(spring, nullptr);
    Trap* preview = Quillo::test::MakeTrap(f.level().transform());
    ASSERT_NE(preview, nullptr);
    preview->ConfigureFake(Quillo::test::TrapRecord(K(Kind::Spring), 120.0f), f.spline());
    int activations = 0;
    auto sub = spring->onTrapActivate.Subscribe([&] { ++activations; });

    auto* pushers = spring->m_trap->GetComponent<SpringTrap>();
    ASSERT_NE(pushers, nullptr);
    ASSERT_EQ(pushers->m_moveablePartsArray.size(), 2u);
    std::vector<glm::vec3> rest;
    for (const auto& part : pushers->m_moveablePartsArray) rest.push_back(part->transform()->localPosition());
    auto moved = [&](std::size_t i) {
        return glm::distance(pushers->m_moveablePartsArray[i]->transform()->localPosition(), rest[i]) > 0.01f;
    };
    const float wakeAt = spring->m_positionZ - spring->m_activationDistance;

    f.h.Seconds(2.0);  // level loaded, run not started
    f.gm().StartGame();
    while (f.runner().splineDist() < wakeAt - 1.0f) {
        f.h.Frames(1);
        ASSERT_FALSE(moved(0) || moved(1)) << "at " << f.runner().splineDist();
    }
    EXPECT_EQ(activations, 0);
    f.RunFor(0.2);
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(spring->activated());
    ASSERT_GE(pushers->firstPart(), 0);
    const auto first = static_cast<std::size_t>(pushers->firstPart());
    const std::size_t second = 1 - first;
    // The first pusher starts after half a pause; the second one a whole push later.
    f.RunFor(pushers->m_pauseDuration);
    EXPECT_TRUE(moved(first));
    EXPECT_FALSE(moved(second));
    f.h.Seconds(pushers->m_duration + 0.7);
    EXPECT_TRUE(moved(second));
    EXPECT_EQ(activations, 1);

    // The preview's activation point was passed long ago.
    EXPECT_GT(f.runner().splineDist(), preview->m_positionZ);
    EXPECT_FALSE(preview->activated());
    EXPECT_FALSE(preview->m_trap->GetComponent<SpringTrap>()->activated());
}

// A death zone kills at once when touched during the run, unless the runner is invincible.
TEST(DeathZone, KillsTheRunnerOnContactDuringTheRun) {
    const struct {
        State state;
        bool interactable;
        bool invincible;
        bool killed;
    } cases[] = {
        {State::InGame, true, false, true},   {State::InMenu, true, false, false}, {State::EndGame, true, false, false},
        {State::InGame, false, false, false}, {State::InGame, true, true, false},
    };
    for (const auto& c : cases) {
        TrapGame f;
        f.gm().SetGameState(c.state);
        if (c.invincible) f.runner().SetInvincible(5.0f);
        engine::GameObject* zone = f.Place("DeathZone", TrapGame::kStart);
        ASSERT_NE(zone, nullptr);
        zone->GetComponent<DeathZone>()->isInteractable = c.interactable;
        f.h.Frames(2);
        EXPECT_EQ(f.runner().isDead(), c.killed) << static_cast<int>(c.state) << c.interactable << c.invincible;
        EXPECT_EQ(f.losses, c.killed ? 1 : 0);
    }
}

// The turntable's lava channel always crosses its middle: running straight over it is fatal.
TEST(RotatingPlatform, ItsLavaChannelKillsARunnerCrossingTheMiddle) {
    TrapGame f;
    engine::GameObject* go =
        engine::Instantiate(f.h.content.assets->GetGamePlayElements("RotatingPlatform"), f.level().transform());
    ASSERT_NE(go, nullptr);
    auto* platform = go->GetComponent<Quillo::RotatingPlatform>();
    ASSERT_NE(platform, nullptr);
    platform->Configure(Quillo::test::TrapRecord(0, 60.0f, 0.0f, "RotatingPlatform"), f.spline());
    f.gm().StartGame();
    f.RunFor(3.0);
    EXPECT_TRUE(f.runner().isDead());
    EXPECT_LT(f.runner().splineDist(), 62.5f);
    EXPECT_EQ(f.losses, 1);
}
