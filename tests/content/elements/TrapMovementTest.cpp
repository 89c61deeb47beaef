// The movers that animate trap models, each on a small rig in a bare world. Times are counted from
// the frame in which the mover starts.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <glm/glm.hpp>

#include "content/elements/ElementTemplates.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "game/elements/AlternateDoorsMovement.h"
#include "game/elements/BallMovement.h"
#include "game/elements/PendulumMovement.h"
#include "game/elements/RotatingTrapMovement.h"
#include "game/elements/SpringTrap.h"
#include "game/elements/SpringTrapMovement.h"
#include "game/elements/SwatterMovement.h"
#include "game/elements/TrapMovement.h"

using engine::GameObject;

namespace {

// A bare world with its own frame count. At takes a time counted from the start, not a step
// length, so calls have to go forward: a time already passed runs no frame.
struct Rig {
    engine::World world;
    int frames = 0;
    // Steps until `seconds` have passed since the first frame.
    void At(double seconds) {
        // Rounding makes At(1.0 / 60.0) exactly one frame. A plain cast could cut a product just
        // under a whole number down to the frame before.
        const int target = static_cast<int>(std::lround(seconds * 60.0));
        while (frames < target) {
            world.Run(1);
            ++frames;
        }
    }
    GameObject* Child(GameObject* parent, const char* name, const glm::vec3& position = glm::vec3(0.0f)) {
        GameObject* go = GameObject::Create(name, parent->transform());
        go->transform()->SetLocalPosition(position);
        return go;
    }
};

// Degrees about z of a pure z rotation, -180..180.
float AngleZ(const engine::Transform& t) {
    // Turned by a about z, up becomes (-sin a, cos a, 0), so atan2(-x, y) gives a back. At 90
    // degrees up is (-1, 0, 0) and atan2(1, 0) is 90.
    const glm::vec3 up = t.localRotation() * engine::Vec3::up;
    return glm::degrees(std::atan2(-up.x, up.y));
}
// Degrees about y of a pure y rotation, -180..180.
float AngleY(const engine::Transform& t) {
    // Turned by a about y, forward becomes (sin a, 0, cos a). At 90 degrees it is (1, 0, 0), and
    // atan2(1, 0) is 90.
    const glm::vec3 f = t.localRotation() * engine::Vec3::forward;
    return glm::degrees(std::atan2(f.x, f.z));
}

constexpr float kDeg = 1.5f;  // about one frame of the faster turns

}  // namespace

TEST(TrapMovement, SlidesFromALimitToTheOtherAndBackInHalfDurations) {
    std::set<bool> sides;
    // The starting side is random, so seeds are tried until both sides have come up, 19 at most.
    for (unsigned seed = 1; seed < 20 && sides.size() < 2; ++seed) {
        engine::Random::InitState(seed);
        Rig r;
        GameObject* root = GameObject::Create("Saw");
        GameObject* body = r.Child(root, "Body", {0.5f, 0.2f, 0.0f});
        auto* m = root->AddComponent<TrapMovement>();
        m->m_body = body;
        m->m_minXPosition = -1.0f;
        m->m_maxXPosition = 1.5f;
        m->m_duration = 4.0f;
        // The side and the wait are drawn when the mover starts, so one frame has to run before
        // startedLeft and startDelay can be read.
        r.At(1.0 / 60.0);
        sides.insert(m->startedLeft());
        // The limits are offsets from where the body stood: with x = 0.5 they become -0.5 and 2.0.
        const float from = 0.5f + (m->startedLeft() ? -1.0f : 1.5f);
        const float to = 0.5f + (m->startedLeft() ? 1.5f : -1.0f);
        const double d = m->startDelay();
        ASSERT_GE(d, 0.0);
        ASSERT_LE(d, 2.0);
        auto x = [&] { return body->transform()->localPosition().x; };
        EXPECT_NEAR(x(), from, 1e-5f) << seed;
        // With a shorter wait there is hardly any time to look at the body before it moves.
        if (d > 0.1) {
            r.At(d - 0.05);
            EXPECT_NEAR(x(), from, 1e-3f) << "waits first, seed " << seed;
        }
        const struct {
            double t;
            float x;
        } marks[] = {{d + 2.0, to}, {d + 4.0, from}, {d + 6.0, to}, {d + 8.0, from}};
        for (const auto& mark : marks) {
            // Stepping frame by frame checks the limits all the way, not just at the marks. Each
            // way takes half of the 4 s duration, so after a wait of 1 s the far limit is reached
            // at 3 s and the start again at 5 s.
            while (r.frames < std::lround(mark.t * 60.0)) {
                r.At((r.frames + 1) / 60.0);
                EXPECT_GE(x(), -0.5f - 1e-4f);
                EXPECT_LE(x(), 2.0f + 1e-4f);
            }
            EXPECT_NEAR(x(), mark.x, 0.01f) << seed << " at " << mark.t;
        }
        EXPECT_FLOAT_EQ(body->transform()->localPosition().y, 0.2f);
    }
    EXPECT_EQ(sides.size(), 2u) << "the coin flip picks both sides";
}

// Two sliding saws next to each other start on random sides after random waits, so they do not
// move as one.
TEST(TrapMovement, TwoSidewaysSawsSideBySideRunOutOfStep) {
    engine::Random::InitState(7);
    Rig r;
    Quillo::Content::RegisterTrapTemplates();
    const engine::Template saw = engine::TemplateRegistry::Get().Find("Trap_MovingHorizontalSaw");
    GameObject* a = engine::Instantiate(saw, {0, 0, 10}, engine::Quat::identity);
    GameObject* b = engine::Instantiate(saw, {0, 0, 11.5f}, engine::Quat::identity);
    ASSERT_TRUE(a && b);
    auto* ma = a->GetComponent<TrapMovement>();
    auto* mb = b->GetComponent<TrapMovement>();
    ASSERT_TRUE(ma && mb && ma->m_body && mb->m_body);
    r.At(1.0 / 60.0);
    EXPECT_NE(ma->startDelay(), mb->startDelay());
    float apart = 0.0f;
    for (int i = 0; i < 4 * 60; ++i) {
        r.At((r.frames + 1) / 60.0);
        // The largest gap along x is kept, as two saws out of step can still cross. Their spacing
        // along z does not enter.
        apart = std::max(
            apart, std::fabs(ma->m_body->transform()->localPosition().x - mb->m_body->transform()->localPosition().x));
    }
    EXPECT_GT(apart, 0.5f);
}

TEST(PendulumMovement, SwingsBetweenItsAnglesAboutZ) {
    std::set<bool> sides;
    for (unsigned seed = 1; seed < 20 && sides.size() < 2; ++seed) {
        engine::Random::InitState(seed);
        Rig r;
        GameObject* root = GameObject::Create("Pendulum");
        GameObject* swing = r.Child(root, "Swing", {0.0f, 4.0f, 0.0f});
        auto* m = root->AddComponent<PendulumMovement>();
        m->m_body = swing;
        m->m_minRotation = -30.0f;
        m->m_maxRotation = 50.0f;
        m->m_rotationDuration = 3.0f;
        r.At(1.0 / 60.0);
        sides.insert(m->startedLeft());
        const float from = m->startedLeft() ? -30.0f : 50.0f;
        const float to = m->startedLeft() ? 50.0f : -30.0f;
        const double d = m->startDelay();
        const engine::Transform& t = *swing->transform();
        EXPECT_NEAR(AngleZ(t), from, 0.01f) << seed;
        const struct {
            double t;
            float angle;
        } marks[] = {{d + 1.5, to}, {d + 3.0, from}, {d + 4.5, to}};
        for (const auto& mark : marks) {
            while (r.frames < std::lround(mark.t * 60.0)) {
                r.At((r.frames + 1) / 60.0);
                EXPECT_GE(AngleZ(t), -30.01f);
                EXPECT_LE(AngleZ(t), 50.01f);
            }
            EXPECT_NEAR(AngleZ(t), mark.angle, 0.1f) << seed << " at " << mark.t;
            // A swing about z leaves forward alone, so a tilt about another axis would bring its z
            // below 1.
            EXPECT_NEAR((t.localRotation() * engine::Vec3::forward).z, 1.0f, 1e-4f) << "about z only";
        }
    }
    EXPECT_EQ(sides.size(), 2u);
}

TEST(RotatingTrapMovement, TurnsBackwardOnceEveryDurationFromARandomAngle) {
    engine::Random::InitState(3);
    Rig r;
    GameObject* root = GameObject::Create("Hammer");
    GameObject* rotor = r.Child(root, "Rotor", {0.0f, 1.0f, 0.0f});
    auto* m = root->AddComponent<RotatingTrapMovement>();
    m->m_body = rotor;
    m->m_rotationDuration = 2.0f;
    r.At(1.0 / 60.0);
    const float start = m->m_yRotation;
    EXPECT_GE(start, 0.0f);
    EXPECT_LE(start, 270.0f);
    const engine::Transform& t = *rotor->transform();
    // DeltaAngle compares across the wrap. AngleY reports -180..180 while the expected angle can
    // lie outside that, so 190 and -170 have to count as equal.
    auto off = [&](float expected) { return std::fabs(engine::Mathf::DeltaAngle(AngleY(t), expected)); };
    EXPECT_LT(off(start), kDeg);
    for (double at : {0.5, 1.0, 1.5, 2.0, 2.5, 5.25}) {
        r.At(at);
        // A tween made in Start first moves in the next frame.
        const double turning = at - 1.0 / 60.0;
        // The angle goes down because the rotor turns backward, and fmod starts over with each 2 s
        // turn. At 2.5 s it has been turning for 2.483 s, which is 0.483 s into the second turn
        // and 87 degrees below the start.
        const float expected = start - 360.0f * static_cast<float>(std::fmod(turning, 2.0) / 2.0);
        EXPECT_LT(off(expected), kDeg) << at;
        EXPECT_NEAR((t.localRotation() * engine::Vec3::up).y, 1.0f, 1e-4f) << "about y only";
    }
}

TEST(SwatterMovement, SlapsHalfATurnEachWayOverTheTopAfterEachPause) {
    for (float startDelay : {0.0f, 0.5f}) {
        Rig r;
        GameObject* root = GameObject::Create("Swatter");
        GameObject* pivot = r.Child(root, "Pivot");
        auto* m = root->AddComponent<Quillo::SwatterMovement>();
        m->m_swatterTransformPivot = pivot;
        m->m_startDelay = startDelay;
        const engine::Transform& t = *pivot->transform();
        r.At(1.0 / 60.0);
        EXPECT_NEAR(AngleZ(t), -90.0f, 0.01f);
        const double s = startDelay;  // each swing: 1 s pause, then 0.4 s of swing
        r.At(s + 0.95);
        EXPECT_NEAR(AngleZ(t), -90.0f, 0.01f) << startDelay;
        r.At(s + 1.2);
        EXPECT_GT(AngleZ(t), -90.0f + 5.0f) << "swinging, " << startDelay;
        EXPECT_LT(AngleZ(t), 0.0f);
        r.At(s + 1.32);
        // Up keeps a positive y while the pivot goes from -90 to 90 through 0. Taking the half
        // turn the other way, through 180, would make it negative.
        EXPECT_GT((t.localRotation() * engine::Vec3::up).y, 0.0f) << "over the top";
        r.At(s + 1.5);
        EXPECT_NEAR(AngleZ(t), 90.0f, 0.01f) << startDelay;
        // The first swing ends at 1.4 s, so the second pause lasts until 2.4 s. The check at 2.74
        // falls in the swing back, which ends at 2.8 s.
        r.At(s + 2.35);
        EXPECT_NEAR(AngleZ(t), 90.0f, 0.01f);
        r.At(s + 2.74);
        EXPECT_GT((t.localRotation() * engine::Vec3::up).y, 0.0f) << "back over the top, not through the road";
        r.At(s + 3.0);
        EXPECT_NEAR(AngleZ(t), -90.0f, 0.01f) << "and back, " << startDelay;
        EXPECT_EQ(m->swipeCount(), 3);  // the next one waits its pause
    }
}

TEST(SwatterMovement, ARunningSwingStopsWithTheMover) {
    Rig r;
    GameObject* root = GameObject::Create("Swatter");
    GameObject* pivot = r.Child(root, "Pivot");
    auto* m = root->AddComponent<Quillo::SwatterMovement>();
    m->m_swatterTransformPivot = pivot;
    r.At(1.2);
    // DestroyImmediate removes the mover before the pose is read, so held is what it left behind.
    // A swing that outlived it would carry the pivot on during the following 2.8 s.
    engine::Object::DestroyImmediate(m);
    const glm::quat held = pivot->transform()->localRotation();
    r.At(4.0);
    EXPECT_EQ(pivot->transform()->localRotation(), held);
}

TEST(AlternateDoorsMovement, TheDoorsTakeTurnsAndPlayBackAndForth) {
    engine::Random::InitState(5);
    Rig r;
    GameObject* root = GameObject::Create("Doors");
    GameObject* left = r.Child(root, "LeftDoor", {-1.0f, 0.0f, 0.0f});
    GameObject* right = r.Child(root, "RightDoor", {1.0f, 0.0f, 0.0f});
    left->transform()->SetLocalScale({1.0f, 1.5f, 1.0f});
    right->transform()->SetLocalScale({1.0f, 1.5f, 1.0f});
    auto* m = root->AddComponent<Quillo::AlternateDoorsMovement>();
    m->m_leftDoor = left;
    m->m_rightDoor = right;
    m->m_speed = 1.0f;
    m->m_pause = 0.5f;
    r.At(1.0 / 60.0);
    const float sunk = -3.1f;
    auto y = [](GameObject* door) { return door->transform()->localPosition().y; };
    EXPECT_FLOAT_EQ(y(left), sunk);
    EXPECT_FLOAT_EQ(y(right), 0.0f);
    const double d = m->startDelay();
    // The right one sinks over 1 s; the left one rises from 1 s to 2 s; then all of it backward.
    const struct {
        // Each door movement takes one second because m_speed is 1. From d + 2 the sequence runs
        // backward, the left door sinking first, and at d + 4 it starts forward again without a
        // gap, so d + 6 matches d + 2.
        double t;
        float left, right;
    } marks[] = {{d + 1.0, sunk, sunk},
                 {d + 2.0, 0.0f, sunk},
                 {d + 3.0, sunk, sunk},
                 {d + 4.0, sunk, 0.0f},
                 {d + 6.0, 0.0f, sunk}};
    for (const auto& mark : marks) {
        r.At(mark.t);
        EXPECT_NEAR(y(left), mark.left, 0.01f) << mark.t - d;
        EXPECT_NEAR(y(right), mark.right, 0.01f) << mark.t - d;
    }
    EXPECT_FLOAT_EQ(left->transform()->localPosition().x, -1.0f);
}

TEST(BallMovement, RollsAboutItsOwnYAxisTurnAfterTurn) {
    engine::Random::InitState(11);
    Rig r;
    GameObject* axle = GameObject::Create("Axle");
    GameObject* ball = r.Child(axle, "Ball");
    ball->transform()->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});  // its y axis lies along -x
    const glm::vec3 axis = ball->transform()->up();
    const glm::vec3 facing = ball->transform()->forward();
    auto* m = ball->AddComponent<Quillo::BallMovement>();
    m->m_speed = 0.5f;
    r.At(1.0 / 60.0);
    const double d = m->startDelay();
    const struct {
        double t;
        float angle;
    } marks[] = {{d + 0.5, 90.0f}, {d + 2.0, 360.0f}, {d + 4.5, 810.0f}, {d + 5.0, 900.0f}};
    for (const auto& mark : marks) {
        r.At(mark.t);
        // The angle adds up over the turns and is not wrapped: at half a turn a second, 4.5 s give
        // 810 degrees. The tolerance is a little over one frame, which is 180 / 60 = 3 degrees.
        EXPECT_NEAR(m->angle(), mark.angle, 3.5f) << mark.t - d;
        EXPECT_LT(glm::distance(ball->transform()->up(), axis), 1e-4f) << "turns about its own y";
        const float quarters = mark.angle / 90.0f;
        // The facing repeats with each full turn, so 810 degrees look like 90 and give a dot of 0,
        // and 900 look like 180 and give -1.
        const float expectedDot = std::cos(glm::radians(90.0f * quarters));
        EXPECT_NEAR(glm::dot(ball->transform()->forward(), facing), expectedDot, 0.06f) << mark.t - d;
    }
}

TEST(BallMovement, WithoutSpeedItStaysStill) {
    Rig r;
    GameObject* ball = GameObject::Create("Ball");
    auto* m = ball->AddComponent<Quillo::BallMovement>();
    // Zero speed has to mean no motion at all, so the angle and the rotation are compared exactly
    // below.
    m->m_speed = 0.0f;
    r.At(3.0);
    EXPECT_EQ(m->angle(), 0.0f);
    EXPECT_EQ(ball->transform()->localRotation(), engine::Quat::identity);
}

TEST(SpringTrapMovement, PushesToItsTargetAndBackOnItsOwnTimer) {
    for (bool delayed : {false, true}) {
        Rig r;
        GameObject* root = GameObject::Create("Spring");
        GameObject* spring = r.Child(root, "Pusher", {0.0f, 0.5f, 0.0f});
        GameObject* target = r.Child(root, "End", {2.0f, 0.5f, 0.0f});
        auto* m = root->AddComponent<Quillo::SpringTrapMovement>();
        m->m_spring = spring;
        m->m_target = target;
        m->m_speed = 2.0f;
        m->m_pause = 1.0f;
        m->m_delayed = delayed;
        // The delayed one starts a pause and a push later, 1 + 2 = 3 s, so the same marks fit both
        // cases.
        const double s = delayed ? 3.0 : 1.0 / 60.0;  // pause + push, or one frame
        auto x = [&] { return spring->transform()->localPosition().x; };
        r.At(s + 0.45);
        EXPECT_NEAR(x(), 0.0f, 1e-4f) << delayed;
        const struct {
            double t;
            float x;
        } marks[] = {{s + 2.5, 2.0f}, {s + 3.5, 2.0f}, {s + 6.0, 0.0f}, {s + 8.5, 2.0f}};
        // One push is half a pause, 2 s of travel and half a pause, 3 s in all. The spring reaches
        // the target at s + 2.5 and stays until s + 3.5, because two half pauses meet there. It is
        // back at s + 5.5 and out again at s + 8.5.
        for (const auto& mark : marks) {
            r.At(mark.t);
            EXPECT_NEAR(x(), mark.x, 0.01f) << delayed << " at " << mark.t;
        }
    }
}

TEST(SpringTrap, PushesOnePartThenTheOtherAPushLaterOnceActivated) {
    Rig r;
    GameObject* root = GameObject::Create("Spring");
    auto* spring = root->AddComponent<Quillo::SpringTrap>();
    // Part 0 sits at -2 with its target at -0.5, and part 1 mirrors it at 2 and 0.5. Parts and
    // targets are matched by index, so each pair is added together.
    for (float s : {-1.0f, 1.0f}) {
        spring->m_moveablePartsArray.emplace_back(r.Child(root, "Pusher", {s * 2.0f, 0.0f, 0.0f}));
        spring->m_targetsArray.emplace_back(r.Child(root, "End", {s * 0.5f, 0.0f, 0.0f}));
    }
    auto x = [&](int i) {
        return spring->m_moveablePartsArray[static_cast<std::size_t>(i)]->transform()->localPosition().x;
    };
    r.At(3.0);
    EXPECT_FLOAT_EQ(x(0), -2.0f);
    EXPECT_FLOAT_EQ(x(1), 2.0f);
    // Here -1 means that no part has been chosen yet. The three seconds before show that nothing
    // moves without Activate.
    EXPECT_EQ(spring->firstPart(), -1);

    // Seeded right before Activate, which draws the part that goes first.
    engine::Random::InitState(2);
    spring->Activate();
    const int first = spring->firstPart();
    ASSERT_TRUE(first == 0 || first == 1);
    for (int again = 0; again < 10; ++again) spring->Activate();  // no second set of pushes
    EXPECT_EQ(spring->firstPart(), first);
    const int second = 1 - first;
    auto rest = [](int i) { return i == 0 ? -2.0f : 2.0f; };
    auto end = [](int i) { return i == 0 ? -0.5f : 0.5f; };
    // A push: half a pause, 2 s out, half a pause; then the same backward. The second part
    // starts a pause and a push (3 s) after the first.
    const struct {
        double after;
        float first, second;
    } marks[] = {{2.5, end(first), rest(second)},
                 {3.45, end(first), rest(second)},
                 {5.5, rest(first), end(second)},
                 {8.5, end(first), rest(second)}};
    for (const auto& mark : marks) {
        // The marks count from Activate, called at 3 s. The second part leaves 3 + 0.5 = 3.5 s
        // later, just when the first starts back. So at 3.45 one is still out and the other still
        // at rest, and at 5.5 they have changed places.
        r.At(3.0 + mark.after);
        EXPECT_NEAR(x(first), mark.first, 0.01f) << mark.after;
        EXPECT_NEAR(x(second), mark.second, 0.01f) << mark.after;
    }
}
