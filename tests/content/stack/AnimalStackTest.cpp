// The tower of animals on the real runner: joining, linking, crushes, failure and revive.
#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameConfig.h"
#include "game/player/AnimalAnimator.h"
#include "game/track/BezierSpline.h"
#include "tests/content/stack/StackFixture.h"

using Quillo::Animal;
using Quillo::AnimalStackManager;
using Quillo::AnimalStackPart;
using Quillo::GameManager;
using Quillo::test::StackFixture;
using State = GameManager::GameState;

namespace {

int Layer(const char* name) {
    return engine::Layers::NameToLayer(name);
}

struct HeightLog {
    HeightLog() : sub(AnimalStackManager::onHeightUpdate.Subscribe([this](float h) { events.push_back(h); })) {}
    std::vector<float> events;
    engine::Subscription sub;
};

}  // namespace

TEST(AnimalStack, FollowSpeedFallsWithHeightAndKeepsAPositiveFloor) {
    const struct {
        int index;
        float speed;
    } cases[] = {{1, 18.75f},
                 {2, 17.5f},
                 {15, 1.25f},
                 {16, AnimalStackManager::kMinFollowSpeed},
                 {17, AnimalStackManager::kMinFollowSpeed},
                 {40, AnimalStackManager::kMinFollowSpeed}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(AnimalStackManager::FollowSpeed(c.index), c.speed) << c.index;
    EXPECT_GT(AnimalStackManager::kMinFollowSpeed, 0.0f);
}

TEST(AnimalStack, TheMountAndTheStartingAnimalJoinWithoutACrush) {
    HeightLog heights;
    StackFixture f;
    const auto tower = f.tower();
    ASSERT_EQ(tower.size(), 2u) << "the mount and nbrOfAnimalAtStart = 1 copy";
    EXPECT_TRUE(tower[0]->isFirst);
    EXPECT_EQ(tower[0]->gameObject(), f.character().mount());
    EXPECT_EQ(tower[0]->transform()->parent(), f.character().transform());
    EXPECT_EQ(tower[0]->gameObject()->layer(), Layer("StackPart"));
    // Equal weights: the second follows the mount at 18.75 and nothing is crushed.
    EXPECT_EQ(tower[1]->animalUnder.get(), tower[0]);
    EXPECT_FLOAT_EQ(tower[1]->speed(), 18.75f);
    EXPECT_TRUE(tower[1]->m_animator->GetBool("isStacking"));
    for (auto* c : tower[1]->GetComponentsInChildren<engine::Collider>())
        EXPECT_EQ(c->gameObject()->layer(), Layer("StackPart"));
    f.h.Seconds(1.5);
    EXPECT_EQ(f.tower().size(), 2u);
    EXPECT_EQ(tower[0]->transform()->localScale(), glm::vec3(1.0f));
    EXPECT_EQ(heights.events, (std::vector<float>{1.0f, 1.0f}));
    EXPECT_FLOAT_EQ(f.stack().currentTowerWeight, 2.0f);
    // Placed on the mount's back point, it follows it.
    EXPECT_TRUE(tower[1]->isPlaced());
    EXPECT_LT(glm::distance(tower[1]->transform()->position(), tower[0]->upAnimalTransform->transform()->position()),
              0.05f);
}

TEST(AnimalStack, AHeavyAnimalCrushesItsWayDownToTheMount) {
    HeightLog heights;
    StackFixture f;
    const auto start = f.tower();
    const engine::Ref<AnimalStackPart> dog1(start[0]), dog2(start[1]);
    // What a crushed animal looks like as it leaves: a thin pad, not a shape of no height.
    std::vector<glm::vec3> crushedScales;
    const engine::Subscription crushed = f.stack().onAnimalRemove.Subscribe(
        [&crushedScales](AnimalStackPart* a) { crushedScales.push_back(a->transform()->localScale()); });
    AnimalStackPart* cow = f.Spawn(Animal::cow);
    f.h.Frames(2);
    ASSERT_EQ(f.tower().size(), 3u);
    EXPECT_FLOAT_EQ(cow->speed(), 17.5f);
    const float crush = f.h.content.config->game.crushDuration;

    // The dog under it is flattened over the crush duration, then leaves the tower.
    f.h.Seconds(crush * 0.5);
    const glm::vec3 half = start[1]->transform()->localScale();
    EXPECT_GT(half.y, 0.5f) << "InExpo: most of the flattening comes at the end";
    EXPECT_LT(half.y, 1.0f);
    f.h.Seconds(crush * 0.5 + 0.1);
    EXPECT_EQ(f.towerWeights(), (std::vector<float>{1.0f, 3.0f}));
    EXPECT_EQ(cow->animalUnder.get(), start[0]);
    EXPECT_FLOAT_EQ(cow->speed(), 18.75f);

    // Then the mount, which the cow replaces.
    f.h.Seconds(crush + 0.2);
    ASSERT_EQ(f.tower(), (std::vector<AnimalStackPart*>{cow}));
    EXPECT_TRUE(cow->isFirst);
    EXPECT_EQ(f.character().mount(), cow->gameObject());
    EXPECT_EQ(cow->transform()->parent(), f.character().transform());
    EXPECT_EQ(cow->transform()->localPosition(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(f.stack().currentTowerWeight, 3.0f);
    EXPECT_EQ(heights.events, (std::vector<float>{1.0f, 1.0f, 3.0f, -1.0f, -1.0f}));
    ASSERT_EQ(crushedScales.size(), 2u);
    for (const glm::vec3& scale : crushedScales) {
        EXPECT_NEAR(scale.x, 6.0f, 1e-3f);
        EXPECT_NEAR(scale.y, AnimalStackPart::kCrushedHeightScale, 1e-3f);
        EXPECT_GT(scale.y, 0.03f);
    }
    // The crushed animals are gone shortly after.
    EXPECT_FALSE(dog1);
    EXPECT_FALSE(dog2);
}

TEST(AnimalStack, ALighterAnimalOnTopOfAHeavyOneIsNotCrushed) {
    StackFixture f;
    f.h.content.config->game.crushDuration = 0.1f;
    AnimalStackPart* cow = f.Spawn(Animal::cow);
    f.h.Seconds(0.6);
    AnimalStackPart* rabbit = f.Spawn(Animal::rabbit);
    f.h.Seconds(0.5);
    EXPECT_EQ(f.tower(), (std::vector<AnimalStackPart*>{cow, rabbit}));
    EXPECT_FLOAT_EQ(f.stack().currentTowerWeight, 3.5f);
}

TEST(AnimalStack, RemovingAnAnimalTwiceChangesTheWeightOnce) {
    HeightLog heights;
    StackFixture f;
    AnimalStackPart* top = f.tower().back();
    f.stack().onAnimalRemove.Raise(top);
    f.stack().onAnimalRemove.Raise(top);
    f.stack().RemoveAnimalOfStack(nullptr);
    EXPECT_EQ(f.tower().size(), 1u);
    EXPECT_FLOAT_EQ(f.stack().currentTowerWeight, 1.0f);
    EXPECT_EQ(heights.events, (std::vector<float>{1.0f, 1.0f, -1.0f}));
}

TEST(AnimalStack, ATallTowerKeepsFollowingAboveSixteenAnimals) {
    StackFixture f;
    // Far from the runner, so only the event adds them.
    std::vector<AnimalStackPart*> added;
    for (int i = 0; i < 20; ++i) {
        added.push_back(f.Spawn(Animal::cat, {40.0f, 0.0f, 10.0f + static_cast<float>(i)}));
        f.stack().onAnimalAdded.Raise(added.back());
    }
    ASSERT_EQ(f.tower().size(), 22u);
    f.h.Seconds(0.5);
    for (AnimalStackPart* a : added) {
        EXPECT_GT(a->speed(), 0.0f);
        EXPECT_TRUE(a->isPlaced());
    }
    // The highest ones still close in on the runner when it steps aside.
    AnimalStackPart* top = added.back();
    const auto gap = [&f, top] {
        return std::abs(top->transform()->position().x - f.runner().characterTransform()->position().x);
    };
    f.runner().characterTransform()->SetLocalPosition({3.0f, 0.0f, 0.0f});
    f.h.Frames(1);
    const float before = gap();
    EXPECT_GT(before, 2.0f);
    f.h.Seconds(2.0);
    EXPECT_LT(gap(), before);
}

// The rider stays in sight: the tower stands over its head, not on the mount's back where it would
// swallow it; and an idle tower stands upright instead of rocking.
TEST(AnimalStack, TheTowerStandsOverTheRiderAndStaysUprightWhileIdle) {
    StackFixture f;
    f.Spawn(Animal::dog);
    f.h.Seconds(0.5);
    const auto tower = f.tower();
    ASSERT_EQ(tower.size(), 3u);
    const glm::vec3 seat = f.character().m_body->transform()->position();
    float leastClearance = 1e30f, mostTilt = 0.0f;
    for (int frame = 0; frame < 180; ++frame) {
        f.h.Frames(1);
        leastClearance = std::min(leastClearance, tower[1]->transform()->position().y - seat.y);
        for (const AnimalStackPart* a : tower) {
            const float tilt = glm::degrees(std::acos(std::min(1.0f, glm::dot(a->transform()->up(), glm::vec3(0, 1, 0)))));
            mostTilt = std::max(mostTilt, tilt);
        }
    }
    EXPECT_GT(leastClearance, 1.2f) << "the rider's height above its seat";
    EXPECT_LT(mostTilt, 5.0f);
}

// At full speed through a tight banked turn that climbs, every animal stays on the back of the one
// below: the tower follows in the runner's track frame, not in world axes.
TEST(AnimalStack, TheTowerStaysOnTheRunnersBackThroughATightBankedClimbingTurn) {
    StackFixture f;
    // The mount's own kind: nothing is crushed on the way.
    f.Spawn(Animal::dog);
    f.Spawn(Animal::dog);
    f.h.Seconds(0.5);
    ASSERT_EQ(f.tower().size(), 4u);

    // Two quarter turns of radius 10, left then right, banked 25 degrees and rising 3 units each.
    engine::GameObject* track = engine::GameObject::Create("TightTurn");
    auto* spline = track->AddComponent<BezierSpline>();
    spline->Reset(10.0f, 0.0f);
    const float r = 10.0f, k = 0.5523f * r;
    const auto turn = [&](const glm::vec3& start, const glm::vec3& in, const glm::vec3& out, float bank) {
        const glm::vec3 end = start + (in + out) * r + glm::vec3(0.0f, 3.0f, 0.0f);
        spline->AddCurveAtEnd(start + in * k + glm::vec3(0.0f, 1.0f, 0.0f), end - out * k - glm::vec3(0.0f, 1.0f, 0.0f),
                              end, bank, {}, {}, {}, BezierControlPointMode::Aligned);
        return end;
    };
    const glm::vec3 a = turn({0.0f, 0.0f, 10.0f}, {0, 0, 1}, {-1, 0, 0}, 25.0f);
    turn(a, {-1, 0, 0}, {0, 0, 1}, -25.0f);
    f.runner().m_splineToFollow = spline;
    f.runner().SetSplineDist(0.0f);

    const float step = f.runner().targetSpeed() / 60.0f;
    float worst = 0.0f;
    while (f.runner().splineDist() + step < spline->TotalLength()) {
        f.runner().UpdatePosition(step);
        f.h.Frames(1);
        for (AnimalStackPart* a : f.tower()) {
            if (a->isFirst) continue;
            const glm::vec3 standing = a->animalUnder->upAnimalTransform->transform()->position();
            worst = std::max(worst, glm::distance(a->transform()->position(), standing));
        }
    }
    EXPECT_GT(f.runner().splineDist(), 40.0f);
    EXPECT_LT(worst, 0.15f);
}

TEST(AnimalStack, AnAnimalLayerColliderWithoutAnAnimalIsReportedOnce) {
    StackFixture f;
    engine::LogCapture log;
    engine::GameObject* stray = engine::GameObject::Create("Stray", f.level().transform());
    stray->SetLayer(Layer("Animal"));
    stray->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    stray->AddComponent<engine::BoxCollider>();
    f.h.Frames(3);
    EXPECT_EQ(log.Count("Stray is on the layer Animal but has no AnimalStackPart"), 1);
    EXPECT_EQ(f.tower().size(), 2u);
}

TEST(AnimalStack, TowerFailureRagdollsEveryAnimalAndFailsTheLevelAMomentLater) {
    StackFixture f;
    f.gm().StartGame();
    f.h.Frames(1);
    const auto tower = f.tower();
    ASSERT_EQ(tower.size(), 2u);
    std::vector<engine::Ref<engine::Rigidbody>> pieces[2];
    for (int i = 0; i < 2; ++i) pieces[i] = tower[static_cast<std::size_t>(i)]->ragdollRbs();

    f.stack().ActivateAllRagdolls();
    EXPECT_TRUE(f.stack().m_hasLost);
    EXPECT_EQ(f.stack().m_lastAnimal, Animal::dog);
    f.h.Frames(2);
    for (int i = 0; i < 2; ++i) {
        AnimalStackPart* a = tower[static_cast<std::size_t>(i)];
        EXPECT_TRUE(a->isRagdoll());
        // Its own body, main collider and animator are gone; the ragdoll bodies fall.
        EXPECT_EQ(a->GetComponent<engine::Rigidbody>(), nullptr);
        EXPECT_FALSE(a->collider);
        EXPECT_FALSE(a->m_animator);
        ASSERT_EQ(pieces[i].size(), 3u);
        EXPECT_EQ(a->ragdollRbs(), (std::vector<engine::Ref<engine::Rigidbody>>{pieces[i][1], pieces[i][2]}));
        for (const auto& rb : a->ragdollRbs()) {
            EXPECT_FALSE(rb->isKinematic());
            EXPECT_TRUE(rb->useGravity());
            EXPECT_EQ(rb->gameObject()->layer(), Layer("Animal"));
            const glm::vec3 v = rb->velocity();
            if (i == 0) {
                // The mount is pushed straight back, without a random throw.
                EXPECT_NEAR(v.x, 0.0f, 0.3f);
                EXPECT_LT(v.z, -5.0f);
            } else {
                EXPECT_GT(v.z, 0.5f);
            }
        }
    }
    f.h.Frames(5);  // 0.117 s after the failure
    EXPECT_EQ(f.gm().gameState(), State::InGame);
    f.h.Frames(4);  // 0.183 s
    EXPECT_EQ(f.gm().gameState(), State::EndGame);
}

TEST(AnimalStack, ReviveRebuildsTheTowerFromOneAnimalOfTheBottomKind) {
    StackFixture f;
    f.KeepLevelAfterLoss();
    f.h.content.config->game.crushDuration = 0.1f;
    const engine::Ref<AnimalStackPart> cow(f.Spawn(Animal::cow));
    f.h.Seconds(0.6);
    const engine::Ref<AnimalStackPart> cat(f.Spawn(Animal::cat));
    f.h.Frames(2);
    ASSERT_EQ(f.tower(), (std::vector<AnimalStackPart*>{cow.get(), cat.get()}));
    f.gm().StartGame();
    f.h.Frames(10);
    f.stack().ActivateAllRagdolls();
    f.h.Seconds(0.3);
    ASSERT_EQ(f.gm().gameState(), State::EndGame);

    f.gm().Revive();
    EXPECT_FALSE(f.stack().m_hasLost);
    f.h.Frames(2);
    const auto tower = f.tower();
    ASSERT_EQ(tower.size(), 1u);
    EXPECT_EQ(tower[0]->animalType, Animal::cow);
    EXPECT_NE(tower[0], cow.get());
    EXPECT_TRUE(tower[0]->isFirst);
    EXPECT_EQ(f.character().mount(), tower[0]->gameObject());
    // The fallen mount no longer rides with the character; it goes after 2 s, the topmost stays.
    ASSERT_TRUE(cow);
    EXPECT_NE(cow->transform()->parent(), f.character().transform());
    f.h.Seconds(1.9);
    EXPECT_TRUE(cow);
    f.h.Seconds(0.2);
    EXPECT_FALSE(cow);
    EXPECT_TRUE(cat);
    EXPECT_EQ(f.stack().animalsCurrentlyInStack().front().get(), tower[0]);
}

TEST(AnimalStack, TheWeightWithAnAnimalForeseesWhatItsCrushesLeave) {
    StackFixture f;
    ASSERT_EQ(f.towerWeights(), (std::vector<float>{1.0f, 1.0f}));
    // Lighter and equal animals stack; a heavier one crushes down to the first that holds, the
    // mount included.
    const struct {
        float weight, expected;
    } cases[] = {{0.5f, 2.5f}, {1.0f, 3.0f}, {1.5f, 1.5f}, {4.0f, 4.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(f.stack().WeightWith(c.weight), c.expected) << c.weight;

    // And the real tower ends where the forecast said: a cow onto two dogs, then a cat onto the cow.
    const float cowForecast = f.stack().WeightWith(3.0f);
    f.Spawn(Animal::cow);
    f.h.Seconds(2.0 * f.h.content.config->game.crushDuration + 0.5);
    EXPECT_FLOAT_EQ(f.stack().currentTowerWeight, cowForecast);
    EXPECT_FLOAT_EQ(f.stack().WeightWith(1.0f), 4.0f);
    EXPECT_FLOAT_EQ(f.stack().WeightWith(5.0f), 5.0f);
}
