// The trap movers as the bot asks them: each one's reported period is the time its motion takes to
// come back round, and the period of a part is the sweeping mover's above it, not a spin's.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/bot/TrackSight.h"
#include "game/elements/AlternateDoorsMovement.h"
#include "game/elements/BallMovement.h"
#include "game/elements/PendulumMovement.h"
#include "game/elements/RotatingTrapMovement.h"
#include "game/elements/SpringTrapMovement.h"
#include "game/elements/SwatterMovement.h"
#include "game/elements/TrapMovement.h"

using engine::GameObject;

namespace {

GameObject* Child(GameObject* parent, const char* name, const glm::vec3& position = glm::vec3(0.0f)) {
    GameObject* go = GameObject::Create(name, parent->transform());
    go->transform()->SetLocalPosition(position);
    return go;
}

// Every local position and rotation under `t`, in one list.
void Pose(const engine::Transform& t, std::vector<float>& out) {
    const glm::vec3 p = t.localPosition();
    const glm::quat q = t.localRotation();
    // q and -q are the same turn.
    const float sign = q.w < 0.0f ? -1.0f : 1.0f;
    out.insert(out.end(), {p.x, p.y, p.z, sign * q.x, sign * q.y, sign * q.z, sign * q.w});
    for (const engine::Transform* child : t.children()) Pose(*child, out);
}

float Distance(const std::vector<float>& a, const std::vector<float>& b) {
    float d = 0.0f;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) d = std::max(d, std::fabs(a[i] - b[i]));
    return d;
}

}  // namespace

TEST(TrapMover, EachMoverComesBackToItsPoseAfterTheMotionPeriodItReports) {
    struct Case {
        const char* name;
        std::function<Quillo::TrapMover*(GameObject*)> build;
    };
    const Case cases[] = {
        {"slide", [](GameObject* root) {
             auto* m = root->AddComponent<TrapMovement>();
             m->m_body = Child(root, "Body", {0.5f, 0.2f, 0.0f});
             m->m_duration = 3.0f;
             return m;
         }},
        {"pendulum", [](GameObject* root) {
             auto* m = root->AddComponent<PendulumMovement>();
             m->m_body = Child(root, "Swing", {0.0f, 4.0f, 0.0f});
             m->m_rotationDuration = 2.5f;
             return m;
         }},
        {"swatter", [](GameObject* root) {
             auto* m = root->AddComponent<Quillo::SwatterMovement>();
             m->m_swatterTransformPivot = Child(root, "Pivot");
             m->m_startDelay = 0.3f;
             return m;
         }},
        {"doors", [](GameObject* root) {
             auto* m = root->AddComponent<Quillo::AlternateDoorsMovement>();
             m->m_leftDoor = Child(root, "LeftDoor", {-1.0f, 0.0f, 0.0f});
             m->m_rightDoor = Child(root, "RightDoor", {1.0f, 0.0f, 0.0f});
             m->m_speed = 0.8f;
             m->m_pause = 0.5f;
             return m;
         }},
        {"rotor", [](GameObject* root) {
             auto* m = root->AddComponent<RotatingTrapMovement>();
             m->m_body = Child(root, "Rotor", {0.0f, 1.0f, 0.0f});
             m->m_rotationDuration = 2.0f;
             return m;
         }},
        {"ball", [](GameObject* root) {
             auto* m = Child(root, "Ball")->AddComponent<Quillo::BallMovement>();
             m->m_speed = 0.8f;
             return m;
         }},
        {"spring", [](GameObject* root) {
             auto* m = root->AddComponent<Quillo::SpringTrapMovement>();
             m->m_spring = Child(root, "Pusher", {0.0f, 0.5f, 0.0f});
             m->m_target = Child(root, "End", {2.0f, 0.5f, 0.0f});
             m->m_speed = 1.0f;
             m->m_pause = 0.5f;
             m->m_delayed = true;
             return m;
         }},
    };
    for (const Case& c : cases) {
        engine::Random::InitState(7);
        engine::World world;
        GameObject* root = GameObject::Create(c.name);
        const Quillo::TrapMover* mover = c.build(root);
        world.Run(1);
        const float period = mover->motionPeriod();
        ASSERT_GT(period, 0.0f) << c.name;
        // Past any start wait, a little way into a cycle.
        const int first = static_cast<int>(std::lround((mover->startDelay() + 0.3 * period + 0.5) * 60.0));
        const int cycle = static_cast<int>(std::lround(period * 60.0));
        world.Run(first);
        std::vector<float> start, half;
        Pose(*root->transform(), start);
        world.Run(cycle / 2);
        Pose(*root->transform(), half);
        // Waits and swings chained frame by frame may each end a frame late: a few frames of slack.
        constexpr int kSlack = 3;
        world.Run(cycle - cycle / 2 - kSlack - 1);
        float back = 1e30f;
        for (int f = -kSlack; f <= kSlack; ++f) {
            world.Run(1);
            std::vector<float> again;
            Pose(*root->transform(), again);
            back = std::min(back, Distance(start, again));
        }
        EXPECT_GT(Distance(start, half), 0.05f) << c.name << " moves within its period";
        EXPECT_LT(back, 0.02f) << c.name << " is back after " << period << " s";
    }
}

TEST(TrapMover, APartMovesWithTheSweepAboveItAndASpinCountsOnlyAlone) {
    struct Case {
        const char* name;
        std::function<GameObject*(GameObject*)> build;  // returns the part the bot sees
        float period;
    };
    const Case cases[] = {
        {"still", [](GameObject* root) { return Child(root, "Block"); }, 0.0f},
        {"spin alone", [](GameObject* root) {
             root->AddComponent<RotatingTrapMovement>()->m_rotationDuration = 6.0f;
             return Child(root, "Blade");
         }, 6.0f},
        // A spinning blade carried sideways: the slide, added after the spin, is what matters.
        {"spin and slide on one object", [](GameObject* root) {
             root->AddComponent<RotatingTrapMovement>()->m_rotationDuration = 6.0f;
             root->AddComponent<TrapMovement>()->m_duration = 8.0f;
             return Child(root, "Blade");
         }, 8.0f},
        {"rolling ball on a slide", [](GameObject* root) {
             root->AddComponent<TrapMovement>()->m_duration = 5.0f;
             GameObject* ball = Child(root, "Ball");
             ball->AddComponent<Quillo::BallMovement>()->m_speed = 0.8f;
             return ball;
         }, 5.0f},
    };
    for (const Case& c : cases) {
        engine::World world;
        GameObject* part = c.build(GameObject::Create(c.name));
        EXPECT_FLOAT_EQ(Quillo::Bot::MotionPeriod(part->transform()), c.period) << c.name;
    }
}

// The bot mirrors a mover that says it swings back about its last turn before it has watched a whole
// period: after each turn (every half period from its first move) it must retrace its way.
TEST(TrapMover, APendulumRetracesItsSwingAfterEachTurn) {
    engine::Random::InitState(11);
    engine::World world;
    GameObject* root = GameObject::Create("pendulum");
    auto* m = root->AddComponent<PendulumMovement>();
    GameObject* swing = Child(root, "Swing", {0.0f, 4.0f, 0.0f});
    m->m_rotationDuration = 2.4f;
    world.Run(1);
    ASSERT_TRUE(m->swingsBack());
    const double start = m->startDelay(), half = 0.5 * m->motionPeriod();
    // Frames either side of the first two turns, sampled in time order.
    std::map<int, std::vector<float>> poses;
    std::vector<std::tuple<int, int, int>> pairs;  // turn, frame before, frame after
    for (int turn = 1; turn <= 2; ++turn) {
        const int at = static_cast<int>(std::lround((start + turn * half) * 60.0));
        for (int u : {18, 42}) {
            poses[at - u];
            poses[at + u];
            pairs.emplace_back(turn, at - u, at + u);
        }
    }
    int frame = 1;
    for (auto& [f, pose] : poses) {
        world.Run(f - frame);
        frame = f;
        Pose(*swing->transform(), pose);
    }
    for (const auto& [turn, before, after] : pairs) {
        EXPECT_LT(Distance(poses[before], poses[after]), 0.02f) << "turn " << turn << ", frames " << before << " and " << after;
    }
}
