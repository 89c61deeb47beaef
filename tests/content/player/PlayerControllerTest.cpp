/*
 * Drives a player controller through single fixed steps and checks speed, steering, vertical
 * motion, death, revival, holes, camera and triggers. The fixture boots the game, then creates a
 * separate runner on its own straight spline, so a test decides the limits that runner gets. Input
 * goes through the slide area, deaths are seen by a fake character, and wins and losses are
 * counted from the game manager's level-end event. A run has to be started before the runner
 * moves, and the hole test builds a second track with a generator of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "content/player/GameplayInput.h"
#include "engine/core/Time.h"
#include "engine/physics/Layers.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/services/Haptics.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/level/LevelGenerationManager.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelPattern.h"
#include "game/player/ICharacter.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerController.h"
#include "game/player/SlideArea.h"
#include "game/track/BezierSpline.h"
#include "tests/support/GameHarness.h"

using namespace Quillo;
using State = GameManager::GameState;

namespace {

// Records what the controller asks of the character.
struct FakeCharacter : engine::Component, ICharacter {
    int kills = 0, revives = 0;
    bool failedBeforeKill = false;
    bool fever = false;
    void Kill() override {
        ++kills;
        // Reads the game state during the call itself, so a test can tell whether the character
        // heard of the death before or after the game went to EndGame.
        failedBeforeKill = GameManager::Instance()->gameState() == State::EndGame;
    }
    void Revive() override { ++revives; }
    bool Fever() const override { return fever; }
    engine::Transform* body() const override { return transform(); }
};

// The shipped game booted (configuration, game manager, its idle level), plus a runner of our own
// from the runner template on a straight 200-unit spline that starts 30 units behind the origin.
// Our runner gets no level generation unless a test adds one: tests hand it limits themselves.
struct RunnerTest : ::testing::Test {
    void SetUp() override {
        h.BootAndSettle();
        h.Frames(4);
        // Built only when booting left no input manager: a second one removes itself, and Drag
        // reaches the slide area through the singleton.
        if (!InputControllers::InputManager::singleton) Content::BuildGameplayInput();
        gm = GameManager::Instance();
        engine::GameObject* track = engine::GameObject::Create("TestTrack");
        spline = track->AddComponent<BezierSpline>();
        spline->Reset(200.0f, -30.0f);
        runner = engine::Instantiate(engine::TemplateRegistry::Get().Find("Runner"))->GetComponent<PlayerController>();
        runner->m_splineToFollow = spline;
        character = runner->character->AddComponent<FakeCharacter>();
        ends += GameManager::onLevelEnd.Subscribe([this](bool won) { (won ? wins : losses) += 1; });
    }
    GameConfig::GameSettings& game() { return h.content.config->game; }
    float dt() const { return engine::Time::fixedDeltaTime(); }
    // Starts our runner's run without the level's (it stays idle in the menu).
    void Start() {
        runner->StartGame();
        gm->SetGameState(State::InGame);
    }
    // One frame of the headless loop: exactly one fixed step.
    void Step(int n = 1) { h.Frames(n); }
    // A sideways drag of `units` track units at sensitivity 1, handed straight to the gameplay slide
    // area (the menu's panels may cover it in this scene), read in the next frame.
    void Drag(float units) {
        const glm::vec2 screen = engine::ui::UISystem::Get().screenSize();
        const float orthographicSize = engine::Camera::main() ? engine::Camera::main()->orthographicSize : 5.0f;
        engine::ui::PointerEventData e;
        e.position = screen * 0.5f;
        // Inverts the scale from pixels to track units, in which the screen height spans twice the
        // orthographic size. With a height of 960 and a size of 5, one unit is 960 / 10 = 96
        // pixels.
        e.delta = {units * screen.y / (2.0f * orthographicSize), 0.0f};
        InputControllers::InputManager::singleton->m_slideArea->OnDrag(e);
        // A drag counts for one frame only, and a later one in the same frame replaces it, so it
        // is consumed here before the caller can send another.
        Step();
    }

    // Declared first and therefore destroyed last: the subscription in `ends` goes before the
    // harness that runs the game.
    test::GameHarness h;
    GameManager* gm = nullptr;
    BezierSpline* spline = nullptr;
    PlayerController* runner = nullptr;
    FakeCharacter* character = nullptr;
    engine::Subscriptions ends;
    int wins = 0, losses = 0;
};

}  // namespace

TEST_F(RunnerTest, StartRampsTheSpeedLinearlyToFullInOneSecond) {
    Start();
    // The spline begins at -30, so a runner starting at the origin has already covered 30 units of
    // it.
    EXPECT_FLOAT_EQ(runner->splineDist(), 30.0f);
    EXPECT_EQ(runner->currentSpeed(), 0.0f);
    EXPECT_FALSE(runner->stopMoving);
    const float full = game().playerSpeed;
    // Thirty steps of 1/60 s are half a second, hence half the speed; the next thirty complete the
    // ramp.
    Step(30);
    EXPECT_NEAR(runner->currentSpeed(), full * 0.5f, 1e-3f);
    Step(30);
    EXPECT_NEAR(runner->currentSpeed(), full, 1e-3f);
    Step(5);
    // Compared exactly, unlike the values on the ramp: once it is over, the speed has to be the
    // configured one, with no overshoot or rounding left.
    EXPECT_EQ(runner->currentSpeed(), full);
    // The root stands on the spline at the distance travelled.
    const glm::vec3 onSpline = spline->GetPointInWorldFromdist(runner->splineDist());
    EXPECT_NEAR(glm::distance(runner->transform()->position(), onSpline), 0.0f, 1e-4f);
}

TEST_F(RunnerTest, DragPastTheLimitKeepsTheTargetThereAndTheRunnerEasesIn) {
    Start();
    Step();
    Drag(5.0f);  // far past the road
    float last = runner->posX();
    bool monotonic = true;
    for (int i = 0; i < 40; ++i) {
        Step();
        // The target is clamped in each step, not just on a drag. Half the road width is the edge,
        // and the runner's centre stays one radius inside it.
        EXPECT_FLOAT_EQ(runner->targetPosX(), game().roadWidth / 2 - runner->radius());
        // Easing may neither step back nor overshoot. xLimitMax() already has the radius taken
        // off, so it is compared with the position directly.
        monotonic = monotonic && runner->posX() >= last && runner->posX() <= runner->xLimitMax() + 1e-5f;
        last = runner->posX();
    }
    EXPECT_TRUE(monotonic);
    EXPECT_NEAR(runner->posX(), runner->xLimitMax(), 1e-3f);
    // Turning toward the move: right is a positive yaw.
    EXPECT_GT(character->transform()->localPosition().x, 1.3f);

    // Narrower limits push the target inward without any input.
    runner->SetLimits(-1.0f, 1.0f, 0.0f, 1000.0f);
    Step();
    EXPECT_FLOAT_EQ(runner->targetPosX(), 1.0f - runner->radius());
}

TEST_F(RunnerTest, SteeringFollowsTheSensitivityAndStopsAtZero) {
    Start();
    Step();
    Drag(0.5f);
    // Two more steps show that the drag was applied once: a delta that lingered would carry the
    // target past 0.5.
    Step(2);
    EXPECT_NEAR(runner->targetPosX(), 0.5f, 1e-4f);
    InputControllers::InputManager::SetSensitivity(0.0f);
    // The same drag scaled by 0 adds nothing; at sensitivity 1 the target would now be 1.0.
    Drag(0.5f);
    Step(2);
    EXPECT_NEAR(runner->targetPosX(), 0.5f, 1e-4f);
    // Restores the sensitivity that the unit conversion in Drag assumes.
    InputControllers::InputManager::SetSensitivity(1.0f);
}

TEST_F(RunnerTest, ARisingFloorLaunchesTheRunnerAndItLandsWithZeroSpeed) {
    Start();
    Step(3);
    ASSERT_TRUE(runner->isGrounded());
    runner->SetLimits(-2, 2, 0.5f, 1000);
    // SetLimits lifts the runner at once, before any step runs. The rise becomes vertical speed as
    // height over one step: 0.5 / (1/60) = 30 units per second.
    EXPECT_FLOAT_EQ(runner->posY(), 0.5f);
    EXPECT_FLOAT_EQ(runner->speedY(), 0.5f / dt());
    float peak = 0;
    int steps = 0;
    // The step has to come before the check, and landing means both grounded and back at height 0.
    // The cap of 600 steps is ten seconds.
    do {
        runner->SetLimits(-2, 2, 0.0f, 1000);  // the floor drops away: the top of a ramp
        Step();
        peak = std::max(peak, runner->posY());
    } while ((!runner->isGrounded() || runner->posY() > 0) && ++steps < 600);
    // A peak above the 0.5 it was lifted to proves that the launch speed carried the runner
    // further up.
    EXPECT_GT(peak, 0.5f);
    EXPECT_EQ(runner->posY(), 0.0f);
    EXPECT_EQ(runner->speedY(), 0.0f);
    EXPECT_FALSE(runner->isDead());
}

TEST_F(RunnerTest, FallingOffTheRoadKillsInTheFirstStepBelowTheThreshold) {
    Start();
    Step(3);
    float before = 0;
    int steps = 0;
    while (!runner->isDead() && ++steps < 600) {
        // Keeps the height from before the step, so the loop ends with the last height alive and
        // the first one dead. The two checks on -0.2 then pin the death to the very step that
        // crossed it.
        before = runner->posY();
        runner->SetLimits(-2, 2, -5.0f, 1000);
        Step();
    }
    ASSERT_TRUE(runner->isDead());
    EXPECT_GE(before, -0.2f);
    EXPECT_LT(runner->posY(), -0.2f);
    EXPECT_TRUE(runner->stopMoving);
    EXPECT_EQ(character->kills, 1);
    EXPECT_FALSE(character->failedBeforeKill);  // the look first, then the level
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(gm->gameState(), State::EndGame);
    // Dead, nothing moves any more.
    const glm::vec3 root = runner->transform()->position();
    const float y = runner->posY();
    Step(10);
    EXPECT_EQ(runner->transform()->position(), root);
    EXPECT_EQ(runner->posY(), y);
}

TEST_F(RunnerTest, ReachingTheFinisherLineWinsExactlyOnce) {
    Start();
    // Seventy steps outlast the 60-step ramp, so the runner is at full speed and covers the
    // remaining 0.1 units in a single step.
    Step(70);
    const float line = spline->TotalLength() - game().finisherRoadDist;
    runner->SetSplineDist(line - 0.1f);
    Step();
    // The distance is cut off at the line exactly, not left wherever the step would have ended;
    // the 30 steps that follow must neither move it nor win again.
    EXPECT_EQ(runner->splineDist(), line);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(gm->gameState(), State::EndGame);
    Step(30);
    EXPECT_EQ(runner->splineDist(), line);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(losses, 0);
}

TEST_F(RunnerTest, TrapHitsCostLifePointsOrKillAtOnce) {
    game().obstaclesInstantKillPlayer = true;
    Start();
    runner->OnHitObstacle();
    EXPECT_TRUE(runner->isDead());
    EXPECT_EQ(losses, 1);

    runner->Revive();
    Step(60 * 4);  // past the revive's invincibility
    game().obstaclesInstantKillPlayer = false;
    // With five life points, four hits leave one and the fifth kills.
    for (int hit = 1; hit <= 4; ++hit) runner->OnHitObstacle();
    EXPECT_FALSE(runner->isDead());
    EXPECT_EQ(runner->lifePoints(), 1);
    runner->OnHitObstacle();
    EXPECT_TRUE(runner->isDead());
    EXPECT_EQ(runner->lifePoints(), 0);
    // Both totals include the instant kill at the top of the test: one death there and one from
    // running out of points.
    EXPECT_EQ(character->kills, 2);
    EXPECT_EQ(losses, 2);
}

TEST_F(RunnerTest, ReviveGrantsInvincibilityAgainstTrapsButNotFalls) {
    game().obstaclesInstantKillPlayer = true;
    Start();
    Step(5);
    runner->Kill(false);
    ASSERT_TRUE(runner->isDead());
    // Taken after the kill, so the later comparison covers just the hits on the dead runner and
    // the revival, which together may add one heavy pulse.
    const int heavy = engine::Haptics::Get().playedCount(engine::HapticTypes::HeavyImpact);
    game().obstaclesInstantKillPlayer = false;
    for (int hit = 0; hit < 3; ++hit) runner->OnHitObstacle();
    runner->Revive();
    gm->Revive();
    EXPECT_FALSE(runner->isDead());
    EXPECT_FALSE(runner->stopMoving);
    EXPECT_EQ(runner->lifePoints(), game().playerLifepoints);
    EXPECT_EQ(character->revives, 1);
    EXPECT_EQ(engine::Haptics::Get().playedCount(engine::HapticTypes::HeavyImpact), heavy + 1);
    EXPECT_TRUE(runner->isInvincible());

    // Hits during the invincibility cost nothing, with or without instant kill.
    for (int hit = 0; hit < 6; ++hit) runner->OnHitObstacle();
    game().obstaclesInstantKillPlayer = true;
    runner->OnHitObstacle();
    runner->Kill(false);
    EXPECT_FALSE(runner->isDead());
    // The six hits, the hit with instant kill on and the direct Kill must all have been ignored,
    // or the points would no longer be full.
    EXPECT_EQ(runner->lifePoints(), game().playerLifepoints);

    // It ends after retryInvincibleTime seconds of game time.
    Step(static_cast<int>(game().retryInvincibleTime * 60) - 2);
    // No step has run since the revival, so the count starts there. If the time were 3 s, this
    // would be step 178 of 180, and three more steps would make 181, just past the end.
    EXPECT_TRUE(runner->isInvincible());
    Step(3);
    EXPECT_FALSE(runner->isInvincible());
    runner->OnHitObstacle();
    EXPECT_TRUE(runner->isDead());

    // A fall kills even an invincible runner.
    runner->Revive();
    gm->Revive();
    ASSERT_TRUE(runner->isInvincible());
    int steps = 0;
    while (!runner->isDead() && ++steps < 600) {
        runner->SetLimits(-2, 2, -5.0f, 1000);
        Step();
    }
    EXPECT_TRUE(runner->isDead());
    // Still invincible at death, which proves that the fall killed during the protection and not
    // after it had run out.
    EXPECT_TRUE(runner->isInvincible());
}

TEST_F(RunnerTest, OverlappingInvincibilityEndsWithTheFirstRoutine) {
    runner->SetInvincible(1.0f);
    Step(30);
    runner->SetInvincible(3.0f);
    // This makes 62 steps. The first routine ends around step 60 and clears the flag, although the
    // second, begun at step 30, would last until about step 210.
    Step(32);
    EXPECT_FALSE(runner->isInvincible());
}

namespace {

std::shared_ptr<LevelPattern> Straight(float length) {
    auto p = std::make_shared<LevelPattern>();
    p->name = "straight";
    p->length = length;
    return p;
}

}  // namespace

// A real level generation with one flat hole hands our runner its limits and the hole calls.
TEST_F(RunnerTest, CrossingAHoleLandsAtTheRestartDistanceOrDropsOutBelowMinusOne) {
    struct Case {
        float holeLength;
        bool survives;
    } cases[] = {{5.0f, true}, {24.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holeLength);
        engine::GameObject* go = engine::GameObject::Create("HoleTrack");
        auto* holeSpline = go->AddComponent<BezierSpline>();
        auto* gen = go->AddComponent<LevelGenerationManager>();
        gen->m_roadMeshTemplate = engine::TemplateRegistry::Get().Find("RoadPiece");
        LevelInfo info;
        info.name = "hole";
        LevelInfo::LevelPatternInfo run, hole, after;
        // The track's first 30 units plus a 20-unit run put the hole at 50. By the pattern
        // lengths, the short hole reaches to 55 and the long one to 74.
        run.levelPattern = Straight(20);
        hole.levelPattern = Straight(c.holeLength);
        hole.roadShape = LevelInfo::RoadShape::Hole;
        after.levelPattern = Straight(60);
        info.patterns = {run, hole, after};
        gen->Setup(info);
        ASSERT_EQ(gen->m_holeRangeList.size(), 1u);
        const glm::vec4 range = gen->m_holeRangeList[0];

        engine::GameObject* root = engine::Instantiate(engine::TemplateRegistry::Get().Find("Runner"));
        auto* pc = root->GetComponent<PlayerController>();
        pc->m_splineToFollow = holeSpline;
        gen->SetPlayer(root, pc);
        gen->Play();
        pc->StartGame();
        gm->SetGameState(State::InGame);
        Step(60);  // full speed before the hole at 50

        bool crossedStraight = false, seenHole = false;
        float lowest = 0;
        int steps = 0;
        // isOverHole() is false both before and after the hole, so seenHole tells the two apart;
        // without it the loop would stop before the runner got there.
        while (!pc->isDead() && !(seenHole && !pc->isOverHole()) && ++steps < 600) {
            Step();
            if (pc->isOverHole()) {
                seenHole = true;
                // Over the hole the runner leaves the spline and flies straight on; seeing that in
                // one step is enough.
                crossedStraight = crossedStraight || !pc->isFollowingSpline();
                // Depth is measured from holeOffsetY(), not from zero, and the survivor's smallest
                // value has to stay above the -1 that counts as fallen.
                lowest = std::min(lowest, pc->posY() - pc->holeOffsetY());
            }
        }
        EXPECT_TRUE(crossedStraight);
        if (c.survives) {
            ASSERT_FALSE(pc->isDead());
            EXPECT_TRUE(pc->isFollowingSpline());
            EXPECT_FALSE(pc->isOverHole());
            // Put back at the far side's start, then moved on by this step's run.
            EXPECT_FLOAT_EQ(pc->splineDist(), range.z + game().playerSpeed * dt());
            EXPECT_GT(lowest, -1.0f);
            Step(20);
            EXPECT_FALSE(pc->isDead());
            EXPECT_EQ(pc->posY(), 0.0f);
        } else {
            // Over a hole the runner drops well past the road's -0.2 before it counts as fallen.
            EXPECT_TRUE(pc->isDead());
            EXPECT_LT(pc->posY() - pc->holeOffsetY(), -1.0f);
            EXPECT_LT(lowest, -0.2f);
        }
        // Destroyed at once, so the first case's runner and generator are gone before the second
        // case builds its own; the menu state then ends the run for the game manager too.
        engine::Object::DestroyImmediate(root);
        engine::Object::DestroyImmediate(go);
        gm->SetGameState(State::InMenu);
    }
}

TEST_F(RunnerTest, CameraTargetLagsTheOffsetsAfterTheFrame) {
    Start();
    Step();
    Drag(1.0f);
    // A second is long enough for the lagging camera target to catch up to within 0.01 of the
    // runner's offset times the multiplier.
    Step(60);
    const glm::vec3 cam = runner->m_camTarget->transform()->localPosition();
    EXPECT_NEAR(cam.x, runner->posX() * runner->m_camTargetFollowXMultiplier, 1e-2f);
    // Rules out a hollow match at zero: the one-unit drag really did move the runner.
    EXPECT_GT(runner->posX(), 0.9f);
}

TEST_F(RunnerTest, OnlyAnimalsEnteringTheTriggerAreHandedOn) {
    std::vector<engine::Collider*> entered;
    // The handler writes to `entered`, which is declared earlier and so outlives the subscription.
    auto sub = runner->onAnimalTriggerEnter.Subscribe([&](engine::Collider* c) { entered.push_back(c); });
    auto addBall = [&](const char* name, const char* layer) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetLayer(engine::Layers::NameToLayer(layer));
        // Both balls share this spot and size, so their layer is the only difference that can
        // decide which one is reported.
        go->transform()->SetPosition({0.0f, 1.0f, 0.0f});
        auto* ball = go->AddComponent<engine::SphereCollider>();
        ball->SetRadius(0.3f);
        return ball;
    };
    engine::SphereCollider* animal = addBall("Animal", "Animal");
    addBall("Crate", "Default");
    Step(3);
    // Three steps of overlap yield one entry: staying inside is not reported again, and the crate
    // not at all.
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0], animal);
}
