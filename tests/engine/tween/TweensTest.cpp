#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {
constexpr double kFrame = 0.25;  // under the frame loop's cap on one frame's time
}

TEST(Tweens, TransformShortcutsRunInTheWorldAndDieWithTheirObject) {
    World world;
    GameObject* go = GameObject::Create("box");
    Transform* t = go->transform();
    Tween move = Tweens::DOMove(t, {4, 0, 0}, 1).SetEase(Ease::Linear);
    Tweens::DOScale(t, 3.0f, 1).SetEase(Ease::Linear);
    Tweens::DOLocalRotate(t, {0, 360, 0}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    ASSERT_NE(world.FindSystem<TweenSystem>(), nullptr);

    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(t->position().x, 2.0f);
    EXPECT_FLOAT_EQ(t->localScale().y, 2.0f);
    EXPECT_NEAR(Quat::Angle(t->localRotation(), Quat::Euler(0, 180, 0)), 0.0f, 0.05f);  // half a turn, not none

    Object::DestroyImmediate(go);
    EXPECT_FALSE(move.IsActive());
    world.Step(kFrame);  // no setter runs on the destroyed transform
    EXPECT_EQ(Tweens::Manager().activeCount(), 0);
}

TEST(Tweens, KillByTransformAndUnscaledTimeInTheWorld) {
    World world;
    Transform* a = GameObject::Create("a")->transform();
    Transform* b = GameObject::Create("b")->transform();
    Tweens::DOLocalMoveY(a, 1, 1);
    Tweens::DOPunchScale(a, glm::vec3(0.5f), 1);
    Tween real = Tweens::DOMoveX(b, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_TRUE(real.IsActive());

    Time::SetTimeScale(0);
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(b->position().x, 0.25f);
}

TEST(Tweens, WithoutAWorldTheFallbackManagerIsUpdatedByHand) {
    ASSERT_FALSE(World::Exists());
    float v = 0;
    Tween t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 2.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::FallbackManager().Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_FALSE(t.IsActive());
}
