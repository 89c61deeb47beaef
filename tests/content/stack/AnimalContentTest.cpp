// The eleven animal templates and the animals placed on the shipped levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "content/animals/AnimalBob.h"
#include "content/animals/AnimalModels.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "game/player/AnimalAnimator.h"
#include "game/player/BaseAnimal.h"
#include "tests/content/stack/StackFixture.h"

using Quillo::Animal;
using Quillo::AnimalStackPart;
using Quillo::Content::AnimalInfos;
using Quillo::test::StackFixture;

// Makes two instances of each kind: the first is checked part by part, the second shows what the
// instances do not share.
TEST(AnimalContent, EveryKindIsARiggedAnimalWithItsOwnSkin) {
    engine::World world;
    Quillo::Content::RegisterAnimalTemplates();
    const int animalLayer = engine::Layers::NameToLayer("Animal");
    // A set sorts the weights and drops duplicates, so its first entry is the lightest kind, its
    // last the heaviest and its size the number of distinct weights.
    std::set<float> weights;
    for (int i = 0; i < Quillo::kAnimalKindCount; ++i) {
        const auto& info = AnimalInfos()[static_cast<std::size_t>(i)];
        SCOPED_TRACE(info.templateName);
        // The table is indexed by kind, so its order has to match the enum values.
        EXPECT_EQ(static_cast<int>(info.kind), i);
        const engine::Template t = engine::TemplateRegistry::Get().Find(info.templateName);
        engine::GameObject* a = engine::Instantiate(t);
        engine::GameObject* b = engine::Instantiate(t);
        ASSERT_NE(a, nullptr);
        world.Step(1.0 / 60.0);

        auto* part = a->GetComponent<AnimalStackPart>();
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->animalType, info.kind);
        // The tower compares these weights to decide who is crushed, so the template must carry
        // the value from the table.
        EXPECT_FLOAT_EQ(part->inGameWeight, info.weight);
        weights.insert(info.weight);
        EXPECT_EQ(a->layer(), animalLayer);
        ASSERT_NE(a->GetComponent<engine::Rigidbody>(), nullptr);
        EXPECT_TRUE(a->GetComponent<engine::Rigidbody>()->isKinematic());
        EXPECT_EQ(part->collider.get(), a->GetComponent<engine::Collider>());
        ASSERT_TRUE(part->m_animator);
        // The next animal stands on its back, above its feet and inside its main collider's height.
        ASSERT_TRUE(part->upAnimalTransform);
        // This is a local height compared with world bounds, which works while the animal's root
        // stands at height zero.
        const float back = part->upAnimalTransform->transform()->localPosition().y;
        EXPECT_GT(back, 0.5f);
        EXPECT_LE(back, part->collider->bounds().center.y + part->collider->bounds().extents.y + 0.05f);
        EXPECT_NE(a->transform()->Find("Model/Seat"), nullptr);
        // Ragdoll bodies pair with their colliders; everything that collides is on "Animal".
        const auto& rbs = part->ragdollRbs();
        const auto& cols = part->ragdollColliders();
        // The sizes are asserted first because the loop below reads both lists with one index.
        ASSERT_EQ(rbs.size(), 3u);
        ASSERT_EQ(cols.size(), 3u);
        for (std::size_t k = 0; k < rbs.size(); ++k) {
            EXPECT_EQ(rbs[k]->gameObject(), cols[k]->gameObject());
            EXPECT_EQ(cols[k]->gameObject()->layer(), animalLayer);
        }
        // The renderer colour changes reach draws this instance's own skin.
        const auto skinA = a->GetComponentInChildren<engine::MeshRenderer>()->sharedMaterial();
        const auto skinB = b->GetComponentInChildren<engine::MeshRenderer>()->sharedMaterial();
        // Two separate materials of equal colour: tinting one animal must not tint others of its
        // kind.
        EXPECT_NE(skinA, skinB);
        EXPECT_EQ(skinA->GetColor("_Color"), skinB->GetColor("_Color"));
        // Both are destroyed at once, so the next kind is not checked among leftovers.
        engine::Object::DestroyImmediate(a);
        engine::Object::DestroyImmediate(b);
    }
    EXPECT_EQ(*weights.begin(), 0.5f);
    EXPECT_EQ(*weights.rbegin(), 5.0f);
    // Kinds may share a weight, so this asks for a spread of weights and not for one per kind.
    EXPECT_GE(weights.size(), 7u);
}

// Compares the peaks of leg swing and body lift in three states: running, stacked and fallen.
TEST(AnimalContent, TheMountStridesTheStackedBounceAndTheFallenStayStill) {
    engine::World world;
    Quillo::Content::RegisterAnimalTemplates();
    engine::GameObject* dog = engine::Instantiate(engine::TemplateRegistry::Get().Find("Dog"));
    auto* bob = dog->GetComponent<Quillo::Content::AnimalBob>();
    auto* part = dog->GetComponent<AnimalStackPart>();
    ASSERT_EQ(bob->limbs.size(), 4u);
    engine::Transform* leg = bob->limbs[0].pivot->transform();
    engine::Transform* model = bob->modelPivot->transform();
    // Steps the world and returns the peaks of that stretch alone, as both maxima start at zero on
    // each call. Forty frames are two thirds of a second.
    const auto sample = [&](int frames) {
        float maxLeg = 0.0f, maxLift = 0.0f;
        for (int i = 0; i < frames; ++i) {
            world.Step(1.0 / 60.0);
            // The absolute value counts a backward swing like a forward one.
            maxLeg = std::max(maxLeg, std::fabs(glm::degrees(glm::eulerAngles(leg->localRotation()).x)));
            maxLift = std::max(maxLift, model->localPosition().y);
        }
        return std::pair{maxLeg, maxLift};
    };
    part->m_animator->SetBool("isRunning", true);
    const auto [runLeg, runLift] = sample(40);
    EXPECT_GT(runLeg, 20.0f);
    EXPECT_GT(runLift, 0.03f);
    // Running is cleared before stacking is set, so the second sample measures the stacked pose
    // and not a mix of both.
    part->m_animator->SetBool("isRunning", false);
    part->m_animator->SetBool("isStacking", true);
    const auto [stackLeg, stackLift] = sample(40);
    EXPECT_LT(stackLeg, runLeg);
    EXPECT_GT(stackLift, 0.0f);
    part->ActivateRagdoll(false);
    world.Step(1.0 / 60.0);
    const glm::vec3 still = model->localPosition();
    // Called just to let ten frames pass; the peaks are ignored, and the position must then be
    // exactly unchanged.
    sample(10);
    EXPECT_EQ(model->localPosition(), still);
}

// Plays the shipped first level without any input, so it depends on where the animals stand on the
// road.
TEST(AnimalContent, AnUnsteeredRunOfTheFirstLevelStacksAndCrushes) {
    StackFixture f;
    const auto animals = f.level().GetComponentsInChildren<Quillo::BaseAnimal>();
    EXPECT_GE(animals.size(), 6u);
    for (auto* a : animals) EXPECT_TRUE(a->m_currentAnimal);

    int crushes = 0;
    // The event carries a positive value when an animal joins and a negative one when it leaves. A
    // cow of weight 3 that crushes two dogs raises 3, -1, -1, which counts as two crushes.
    const engine::Subscription sub =
        Quillo::AnimalStackManager::onHeightUpdate.Subscribe([&crushes](float h) { crushes += h < 0; });
    f.gm().StartGame();
    std::size_t tallest = 0;
    bool cowInTower = false;
    // At most 480 frames, or 8 s, and it ends early if the run is lost or finished.
    for (int i = 0; i < 60 * 8 && f.gm().gameState() == Quillo::GameManager::GameState::InGame; ++i) {
        f.h.Frames(1);
        // Crushes shrink the tower again, so the peak and the cow's presence are recorded each
        // frame and not read at the end.
        tallest = std::max(tallest, f.tower().size());
        for (const AnimalStackPart* a : f.tower()) cowInTower = cowInTower || a->animalType == Animal::cow;
    }
    EXPECT_FALSE(f.runner().isDead());
    // The run starts with two animals in the tower, so a height of four means that more joined on
    // the road.
    EXPECT_GE(tallest, 4u);
    // The cow in the middle of the road lands on lighter animals and crushes its way down.
    EXPECT_TRUE(cowInTower);
    EXPECT_GE(crushes, 2);
}
