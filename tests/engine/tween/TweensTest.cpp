/*
 * Checks the Tweens shortcuts together with a running World. While a World exists, its TweenSystem
 * advances the tweens on each Step; without one they go to a fallback manager that the caller must
 * update. The tests also cover ownership: a tween ends with the object it is linked to, and one
 * started from component code is tied to that component unless it is given another link. Worlds
 * are local to each test, so their objects and tweens do not carry over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Component.h"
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

    // Two steps of 0.25 are half of each one-second tween: x goes from 0 to 2, and the scale from
    // 1 to 2 on its way to 3.
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(t->position().x, 2.0f);
    EXPECT_FLOAT_EQ(t->localScale().y, 2.0f);
    EXPECT_NEAR(Quat::Angle(t->localRotation(), Quat::Euler(0, 180, 0)), 0.0f, 0.05f);  // half a turn, not none

    // Destroying the object ends its tweens at once, so all three are gone and the count below is
    // 0.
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
    // Counts both tweens on a, the move and the punch, and leaves b's alone.
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_TRUE(real.IsActive());

    // Scaled time now stands still. The tween on b still advances by 0.25 because it follows
    // unscaled time.
    Time::SetTimeScale(0);
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(b->position().x, 0.25f);
}

TEST(Tweens, WithoutAWorldTheFallbackManagerIsUpdatedByHand) {
    // A World still alive here would take the tween, and updating the fallback manager would not
    // move it.
    ASSERT_FALSE(World::Exists());
    float v = 0;
    Tween t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 2.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::FallbackManager().Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(v, 1.0f);
    // One tween ended also shows that the fallback manager held nothing else.
    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_FALSE(t.IsActive());
}

namespace {

// Runs what it is given from its own Start, as a game component's code would.
class Starts : public Component {
public:
    std::function<void()> onStart;
    void Start() override {
        if (onStart) onStart();
    }
};

}  // namespace

TEST(Tweens, ATweenStartedByAComponentBelongsToItUnlessLinkedElsewhere) {
    // The values double as indexes into `objects`, so their order must match the order in which
    // the objects are created below.
    enum Who { kStarter, kSubscriber, kOther };
    const struct {
        const char* name;
        Who owner;  // the one whose destruction ends the tween
    } cases[] = {{"started in Start", kStarter},
                 {"given another link", kOther},
                 {"started by an event handler", kSubscriber},
                 {"started by another tween's callback", kStarter}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject* objects[] = {GameObject::Create("starter"), GameObject::Create("subscriber"), GameObject::Create("other")};
        Event<> poke;
        Tween tween;
        float value = 0;
        int setsAfterDeath = 0;
        bool dead = false;
        // Lasts 10 seconds, far longer than the few steps below, so an inactive tween means it was
        // killed and not that it finished.
        const auto start = [&] {
            return Tweens::To([&] { return value; },
                              [&](float v) {
                                  value = v;
                                  setsAfterDeath += dead ? 1 : 0;
                              },
                              1.0f, 10.0f);
        };
        // Declared after `poke`, so it is destroyed before the event it belongs to.
        Subscription sub;
        auto* subscriber = objects[kSubscriber]->AddComponent<Starts>();
        subscriber->onStart = [] {};
        // The handler is the subscriber's code, though the starter raises the event.
        {
            // Marks the subscriber as owner while the handler is registered. The scope has closed
            // by the time the starter raises the event, so the tween's owner has to come from the
            // subscription.
            const OwnerScope scope(subscriber);
            sub = poke.Subscribe([&] { tween = start(); });
        }
        auto* starter = objects[kStarter]->AddComponent<Starts>();
        // A std::string makes the comparisons below go by content; comparing the raw pointers
        // would not be reliable.
        const std::string name = c.name;
        starter->onStart = [&, name] {
            if (name == "started in Start") tween = start();
            if (name == "given another link") tween = start().SetLink(objects[kOther]);
            if (name == "started by an event handler") poke.Raise();
            if (name == "started by another tween's callback") Tweens::DelayedCall(0.01f, [&] { tween = start(); });
        };
        // The first step runs Start. The second leaves time for the delayed call, which is due
        // after 0.01 seconds, to create its tween.
        world.Step(kFrame);
        world.Step(kFrame);
        ASSERT_TRUE(tween.IsActive());

        // Destroys the two objects that do not own the tween first, stepping after each, to show
        // that neither ends it.
        for (Who who : {kStarter, kSubscriber, kOther}) {
            if (who == c.owner) continue;
            Object::DestroyImmediate(objects[who]);
            world.Step(kFrame);
            EXPECT_TRUE(tween.IsActive()) << "still running after object " << who << " died";
        }
        const float before = value;
        Object::DestroyImmediate(objects[c.owner]);
        // Set after the destruction, so a write during it would not be counted. The comparison
        // with `before` covers that moment.
        dead = true;
        EXPECT_FALSE(tween.IsActive());
        world.Step(kFrame);
        EXPECT_EQ(setsAfterDeath, 0);
        EXPECT_EQ(value, before);
    }
}
