// Weight walls on the real runner: the tower reaches the wall through the physics step and either
// shatters it or falls apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/fracture/FractureObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/core/RunFeed.h"
#include "game/elements/DestructibleBehavior.h"
#include "game/elements/DestructibleObjectBase.h"
#include "tests/content/elements/WallFixture.h"

using Quillo::DestructibleBehavior;
using Quillo::DestructibleObj;
using Quillo::DestructibleObjectBase;
using Quillo::GameManager;
using Quillo::test::WallFixture;
using State = GameManager::GameState;

namespace {

struct WeightWall {
    engine::Ref<DestructibleObjectBase> element;
    engine::Ref<DestructibleBehavior> behavior;
    engine::Ref<engine::FractureObject> fracture;
    bool broken() const { return behavior && behavior->destroyed(); }
};

// A weight wall of `kind` on the road 6 m ahead, needing `weight` (before its start shows it).
WeightWall PlaceWall(WallFixture& f, float weight, int kind = 0) {
    auto e = WallFixture::Record("DestructibleObjectBase", 6.0f);
    e.colorIndex = kind;
    WeightWall w;
    w.element = f.Place<DestructibleObjectBase>(e);
    if (!w.element || !w.element->m_currentObj) return w;
    w.behavior = w.element->m_currentObj->GetComponent<DestructibleBehavior>();
    if (w.behavior) {
        w.behavior->m_requiredTowerWeight = weight;
        w.fracture = w.behavior->m_fractureObject;
    }
    return w;
}

}  // namespace

TEST(DestructibleWall, TheLabelShowsTheWeightInPounds) {
    const struct {
        float weight;
        const char* label;
    } cases[] = {{12.0f, "12 lbs"}, {6.0f, "6 lbs"}, {0.5f, "0.5 lbs"}};
    for (const auto& c : cases) EXPECT_EQ(DestructibleBehavior::WeightLabel(c.weight), c.label);

    WallFixture f;
    const WeightWall w = PlaceWall(f, 12.0f);
    ASSERT_TRUE(w.behavior);
    ASSERT_TRUE(w.behavior->m_textMesh);
    f.h.Frames(1);
    EXPECT_EQ(w.behavior->m_textMesh->text, "12 lbs");
    // Its start readies the fracture and holds it back until the wall breaks.
    ASSERT_TRUE(w.fracture);
    EXPECT_TRUE(w.fracture->initialized());
    EXPECT_GT(w.fracture->preparedCount(), 1);
    EXPECT_FALSE(w.fracture->enabled());
}

TEST(DestructibleWall, ATowerAsHeavyAsTheWallShattersIt) {
    WallFixture f;
    f.KeepLevelAfterLoss();
    ASSERT_FLOAT_EQ(f.stack().currentTowerWeight, 2.0f);
    const WeightWall w = PlaceWall(f, 2.0f);
    ASSERT_TRUE(w.fracture);
    const engine::Ref<engine::GameObject> label(w.behavior->m_textMesh->gameObject());
    const glm::vec3 wallCentre = w.behavior->transform()->position();

    std::vector<engine::Ref<engine::GameObject>> pieces;
    std::vector<float> startHeights;
    const engine::Subscription sub = w.fracture->demolitionEvent.Subscribe([&](engine::FractureObject* d) {
        for (engine::FractureObject* p : d->fragments()) {
            pieces.emplace_back(p->gameObject());
            startHeights.push_back(p->transform()->position().y);
        }
    });
    int gains = 0, points = 0;
    const engine::Subscription gain = Quillo::RunFeed::onFeverGain.Subscribe([&] { ++gains; });
    const engine::Subscription point = Quillo::RunFeed::onPlayerScore.Subscribe([&] { ++points; });
    f.gm().StartGame();
    ASSERT_TRUE(f.RunUntil([&] { return w.broken(); }, 3.0));

    EXPECT_EQ(gains, 1) << "a wall broken is a step of fever";
    EXPECT_EQ(points, 1);
    EXPECT_GT(pieces.size(), 1u);
    EXPECT_FALSE(f.stack().m_hasLost);
    EXPECT_EQ(f.tower().size(), 2u);
    EXPECT_FALSE(w.behavior->GetComponent<engine::MeshRenderer>()->enabled());
    const auto smoke = f.Roots("DestructibleSmokeParticle");
    ASSERT_EQ(smoke.size(), 1u);
    EXPECT_LT(glm::distance(smoke[0]->transform()->position(), wallCentre), 1e-3f);

    f.h.Seconds(0.3);
    EXPECT_FALSE(label) << "the label is gone";
    EXPECT_EQ(w.behavior->GetComponent<engine::Collider>(), nullptr) << "its collider is gone";
    EXPECT_EQ(f.gm().gameState(), State::InGame);
    // The pieces fly: thrown up, spinning, under gravity. How the wall breaks is drawn at random, and
    // low pieces meet the road: taken together they have risen.
    float rise = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        ASSERT_TRUE(pieces[i]);
        const auto* rb = pieces[i]->GetComponent<engine::Rigidbody>();
        EXPECT_FALSE(rb->isKinematic());
        EXPECT_TRUE(rb->useGravity());
        rise += pieces[i]->transform()->position().y - startHeights[i];
    }
    EXPECT_GT(rise / static_cast<float>(pieces.size()), 0.3f);
    // Cleared away two seconds after the break.
    f.h.Seconds(1.9);
    for (const auto& p : pieces) EXPECT_FALSE(p);
}

TEST(DestructibleWall, ATooLightTowerFallsApartAndTheLevelFailsAMomentLater) {
    WallFixture f;
    f.KeepLevelAfterLoss();
    const WeightWall w = PlaceWall(f, 3.5f, 1);
    ASSERT_TRUE(w.behavior);
    int losses = 0;
    const engine::Subscription sub = GameManager::onLevelEnd.Subscribe([&](bool win) { losses += win ? 0 : 1; });
    f.gm().StartGame();
    ASSERT_TRUE(f.RunUntil([&] { return f.stack().m_hasLost; }, 3.0));
    // The runner stops at the wall instead of walking on through it.
    const float stoppedAt = f.runner().splineDist();
    const float wallAt = w.element->transform()->position().z;

    // A burst just below the wall's centre, every animal a ragdoll, the wall unbroken.
    const auto hits = f.Roots("MetalHitParticle");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_LT(glm::distance(hits[0]->transform()->position(), w.behavior->transform()->position() + glm::vec3(0, -1, 0)),
              1e-3f);
    f.h.Frames(1);
    for (const auto* a : f.tower()) EXPECT_TRUE(a->isRagdoll());
    EXPECT_FALSE(w.behavior->destroyed());
    EXPECT_FALSE(w.fracture->demolished());
    EXPECT_TRUE(w.behavior->m_textMesh);

    // A collider of the fallen tower that reaches the wall later (in the next fixed step of a slow
    // frame, say) finds the tower already down.
    Quillo::AnimalStackPart* late = f.Spawn(Quillo::Animal::dog, {40.0f, 0.0f, 0.0f});
    f.stack().onAnimalAdded.Raise(late);
    ASSERT_TRUE(late->collider);
    w.behavior->OnTriggerEnter(late->collider.get());

    // 0.15 s after the fall, within a frame, the level is lost, once.
    f.h.Seconds(0.1);
    EXPECT_EQ(f.gm().gameState(), State::InGame);
    f.h.Frames(4);
    EXPECT_EQ(f.gm().gameState(), State::EndGame);
    f.h.Frames(1);
    EXPECT_GT(f.ShakeAmplitude(), 1.0f);
    f.h.Seconds(0.5);
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(f.Roots("MetalHitParticle").size(), 1u);
    EXPECT_FALSE(w.broken());
    EXPECT_FLOAT_EQ(f.runner().splineDist(), stoppedAt);
    EXPECT_LT(f.runner().transform()->position().z, wallAt);
    EXPECT_TRUE(f.character().IsAlive());
}

TEST(DestructibleWall, PiecesThatBreakAgainAreClearedAwayToo) {
    WallFixture f;
    f.KeepLevelAfterLoss();
    const WeightWall w = PlaceWall(f, 1.0f);
    ASSERT_TRUE(w.fracture);
    f.gm().StartGame();
    ASSERT_TRUE(f.RunUntil([&] { return w.broken(); }, 3.0));
    const auto pieces = w.fracture->fragments();
    ASSERT_FALSE(pieces.empty());
    for (const auto* p : pieces) {
        EXPECT_TRUE(p->initializeOnlyOnRequest);
        EXPECT_TRUE(p->demolishAtRuntime);
        EXPECT_TRUE(p->initialized());
    }
    // Broken by hand (a hard landing does the same), one piece's own pieces go two seconds later.
    engine::FractureObject* piece = pieces.front();
    ASSERT_FALSE(piece->demolished());
    ASSERT_TRUE(piece->Demolish());
    std::vector<engine::Ref<engine::GameObject>> small;
    for (auto* s : piece->fragments()) small.emplace_back(s->gameObject());
    ASSERT_FALSE(small.empty());
    f.h.Seconds(1.8);
    for (const auto& s : small) EXPECT_TRUE(s);
    f.h.Seconds(0.3);
    for (const auto& s : small) EXPECT_FALSE(s);
    EXPECT_FALSE(f.stack().m_hasLost);
}

TEST(DestructibleWall, TheElementShowsTheModelOfItsKindClampedIntoTheList) {
    WallFixture f;
    const auto& templates = f.h.content.assets->destructiblesTemplates;
    ASSERT_EQ(templates.size(), 2u);
    auto e = WallFixture::Record("DestructibleObjectBase", 6.0f, 1.0f);
    e.colorIndex = 1;
    auto* element = f.Place<DestructibleObjectBase>(e);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_destructibleType, DestructibleObj::metalWall);
    const engine::Ref<engine::GameObject> metal = element->m_currentObj;
    ASSERT_TRUE(metal);
    EXPECT_EQ(metal->name(), templates[1].name());
    // Placed one unit right of the centre line, on the road, facing along the track.
    const auto pose = Quillo::AGameplayElement::PlacementPose(*f.runner().bezierSpline(), e.positionZ, 1.0f, 0.0f);
    EXPECT_LT(glm::distance(element->transform()->position(), pose.position), 1e-4f);

    const struct {
        int colorIndex;
        DestructibleObj kind;
        bool sameModel;
    } cases[] = {{1, DestructibleObj::metalWall, true}, {9, DestructibleObj::metalWall, true}, {-2, DestructibleObj::wall, false}};
    for (const auto& c : cases) {
        const engine::Ref<engine::GameObject> before = element->m_currentObj;
        e.colorIndex = c.colorIndex;
        element->Configure(e, *f.runner().bezierSpline());
        f.h.Frames(1);
        EXPECT_EQ(element->m_destructibleType, c.kind) << c.colorIndex;
        EXPECT_EQ(element->m_currentObj == before, c.sameModel) << c.colorIndex;
        EXPECT_EQ(static_cast<bool>(before), c.sameModel) << "a swapped model goes";
    }
    EXPECT_EQ(element->m_currentObj->name(), templates[0].name());
}

TEST(DestructibleWall, TheShippedWallsNeedAFewAnimalsTheSteelOneMore) {
    WallFixture f;
    const auto& templates = f.h.content.assets->destructiblesTemplates;
    ASSERT_EQ(templates.size(), 2u);
    float weights[2] = {};
    for (int k = 0; k < 2; ++k) {
        engine::GameObject* go = engine::Instantiate(templates[static_cast<std::size_t>(k)]);
        ASSERT_NE(go, nullptr);
        const auto* b = go->GetComponent<DestructibleBehavior>();
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->m_fractureObject);
        ASSERT_TRUE(b->m_textMesh);
        weights[k] = b->m_requiredTowerWeight;
        engine::Object::DestroyImmediate(go);
    }
    // The starting tower (weight 2) breaks neither; the steel wall needs more than the brick one.
    EXPECT_GT(weights[0], f.stack().currentTowerWeight);
    EXPECT_GT(weights[1], weights[0]);
    // The catalogue finds each wall element by its class, and the walls' effects.
    for (const char* c : {"DestructibleObjectBase", "BreakableWallTrap", "WallGPE"}) {
        EXPECT_TRUE(f.h.content.assets->GetGamePlayElements(c)) << c;
    }
    EXPECT_TRUE(f.h.content.assets->destructibleSmokeParticle);
    EXPECT_TRUE(f.h.content.assets->metalHitParticle);
}
