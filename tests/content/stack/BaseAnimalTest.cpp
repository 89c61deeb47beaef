// Animals lying on the track: the element shows the template of its record's kind.
#include <gtest/gtest.h>

#include "engine/physics/Layers.h"
#include "game/elements/GamePlayElementInfo.h"
#include "game/level/LevelGenerationManager.h"
#include "game/player/BaseAnimal.h"
#include "game/track/BezierSpline.h"
#include "tests/content/stack/StackFixture.h"

using Quillo::Animal;
using Quillo::AnimalStackPart;
using Quillo::BaseAnimal;
using Quillo::GamePlayElementInfo;
using Quillo::test::StackFixture;

namespace {

// Reads the kind off the model actually built, not off the record, so a wrong template shows up.
// With no model it answers elephant, which is also a legal kind, so the loop asserts that a model
// exists before trusting this.
Animal ShownKind(const BaseAnimal& b) {
    return b.m_currentAnimal ? b.m_currentAnimal->GetComponent<AnimalStackPart>()->animalType : Animal::elephant;
}

}  // namespace

TEST(BaseAnimal, ShowsTheKindOfItsRecordClampedToTheTemplates) {
    StackFixture f;
    BezierSpline& spline = *f.level().levelGenerationManager->GetComponent<BezierSpline>();
    engine::GameObject* go =
        engine::Instantiate(f.h.content.assets->GetGamePlayElements("BaseAnimal"), f.level().transform());
    ASSERT_NE(go, nullptr);
    auto* element = go->GetComponent<BaseAnimal>();
    ASSERT_NE(element, nullptr);

    GamePlayElementInfo info;
    info.classType = "BaseAnimal";
    info.positionZ = 60.0f;
    info.positionX = 1.0f;
    // The steps share one element, so their order matters: newObject compares with the step
    // before. An index past the end shows the last template (99 gives drago), one below zero the
    // first (-2 gives elephant). Going from -2 to 0 still shows an elephant but expects a new
    // object, so a rebuild follows the record's index, not the kind shown.
    const struct {
        int colorIndex;
        Animal shown;
        bool newObject;
    } steps[] = {{3, Animal::cat, true},       {3, Animal::cat, false},     {99, Animal::drago, true},
                 {-2, Animal::elephant, true}, {0, Animal::elephant, true}, {0, Animal::elephant, false}};
    // Empty at first, so the first step's model counts as new.
    engine::Ref<engine::GameObject> previous;
    for (const auto& s : steps) {
        info.colorIndex = s.colorIndex;
        element->Configure(info, spline);
        f.h.Frames(1);  // a replaced model goes at the end of the frame
        ASSERT_TRUE(element->m_currentAnimal) << s.colorIndex;
        EXPECT_EQ(ShownKind(*element), s.shown) << s.colorIndex;
        // The element keeps the raw index, 99 or -2 included; the clamp touches just the choice of
        // template.
        EXPECT_EQ(static_cast<int>(element->m_animalType), s.colorIndex);
        EXPECT_EQ(element->m_currentAnimal.get() != previous.get(), s.newObject) << s.colorIndex;
        EXPECT_EQ(element->m_currentAnimal->transform()->parent(), go->transform());
        EXPECT_EQ(element->m_currentAnimal->layer(), engine::Layers::NameToLayer("Animal"));
        previous = element->m_currentAnimal;
    }
    // Four of the six steps build a model, so leftovers would show here as extra children.
    EXPECT_EQ(go->transform()->childCount(), 1) << "old models are destroyed";
    // Placed on the track by its record.
    const auto pose = Quillo::AGameplayElement::PlacementPose(spline, 60.0f, 1.0f, 0.0f);
    EXPECT_LT(glm::distance(go->transform()->position(), pose.position), 1e-4f);
}
