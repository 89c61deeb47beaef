/*
 * Runs small scenes for a fixed number of steps and compares the resulting poses and velocities
 * with values worked out by hand. A typical test spawns objects, sets a force, velocity or
 * transform, calls Frames to let the steps run, and then reads the body back. Since steps have the
 * fixed length kDt, 60 of them make one second and the expected numbers follow from simple
 * formulas. Tolerances are loose where contacts settle and tight or exact where no contact is
 * involved. The determinism test at the end builds its own world and settings instead of using the
 * fixture.
 */
#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/math/Mathf.h"

using namespace physics_test;

namespace {

class RigidbodyTest : public PhysicsFixture {};

}  // namespace

// The unit boxes drop 2.5 m, which takes about 0.7 s, so 180 steps leave more than two seconds to
// settle. Resting height is half the box, 0.5 above a surface at y = 0. The two landing places are
// 40 m apart, so the boxes cannot disturb each other.
TEST_F(RigidbodyTest, FallingBoxComesToRestOnStaticBoxAndOnTriangleMesh) {
    GameObject* slab = Ground();
    GameObject* mesh = Spawn("mesh", {40, 0, 0});
    mesh->AddComponent<MeshCollider>()->SetSharedMesh(GridMesh(16, 20));
    Rigidbody* onSlab = DynamicBox("a", {0, 3, 0});
    Rigidbody* onMesh = DynamicBox("b", {40, 3, 0});
    Frames(180);
    for (Rigidbody* rb : {onSlab, onMesh}) {
        SCOPED_TRACE(rb->gameObject()->name());
        EXPECT_NEAR(rb->transform()->position().y, 0.5f, 0.03f);
        EXPECT_NEAR(glm::length(rb->velocity()), 0.0f, 0.05f);
        EXPECT_LT(Quat::Angle(rb->transform()->rotation(), Quat::identity), 1.0f);
    }
    EXPECT_EQ(slab->transform()->position(), glm::vec3(0, -0.5f, 0));  // static things never move
}

TEST_F(RigidbodyTest, BoxesSlideOverATessellatedMeshWithoutCatchingOnInnerEdges) {
    Spawn("track", {0, 0, 0})->AddComponent<MeshCollider>()->SetSharedMesh(GridMesh(60, 60));
    std::vector<Rigidbody*> boxes;
    // Half of 0.6 is 0.3, so the boxes start in touch with the mesh. The five lanes are 5 m apart
    // in z, from -10 to 10, which puts them over different triangles without touching one another.
    for (int k = 0; k < 5; ++k) boxes.push_back(DynamicBox("b", {-25.0f, 0.3f, -10.0f + 5.0f * k}, glm::vec3(0.6f)));
    // Lets the contacts settle first, so that the peaks measured below come from sliding and not
    // from landing.
    Frames(60);
    for (Rigidbody* rb : boxes) rb->SetVelocity({8.0f, 0, 0});
    float maxRise = 0.0f, maxSpin = 0.0f;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        for (Rigidbody* rb : boxes) {
            // Peaks are taken after every step, because a short kick from an edge could have died
            // away by the last one.
            maxRise = std::max(maxRise, rb->velocity().y);
            maxSpin = std::max(maxSpin, glm::length(rb->angularVelocity()));
        }
    }
    // Catching on the edges between triangles throws boxes up and over (several m/s and
    // radians per second); smoothed edges leave them sliding flat.
    EXPECT_LT(maxRise, 0.5f);
    EXPECT_LT(maxSpin, 4.0f);
    for (Rigidbody* rb : boxes) EXPECT_GT(rb->transform()->position().x, -23.0f);  // they did slide
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDefined) {
    struct Case {
        ForceMode mode;
        float expectedDv;  // for a push of 4 on a body of mass 2 over one 1/60 s step
    };
    // Worked out: 0.033, 0.067, 2 and 4 m/s. Force and Impulse divide by the mass, Force and
    // Acceleration scale with the step length, and VelocityChange does neither.
    const Case cases[] = {
        {ForceMode::Force, 4.0f / 2.0f * kDt},
        {ForceMode::Acceleration, 4.0f * kDt},
        {ForceMode::Impulse, 4.0f / 2.0f},
        {ForceMode::VelocityChange, 4.0f},
    };
    std::vector<Rigidbody*> bodies;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Rigidbody* rb = DynamicBox("b" + std::to_string(i), {static_cast<float>(i) * 3.0f, 10, 0});
        // Without this, gravity would add about -0.16 m/s per step and the check for y = 0 would
        // fail.
        rb->SetUseGravity(false);
        rb->SetMass(2.0f);
        rb->AddForce({4, 0, 0}, cases[i].mode);
        bodies.push_back(rb);
    }
    Frames(1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(static_cast<int>(i));
        EXPECT_NEAR(bodies[i]->velocity().x, cases[i].expectedDv, 1e-4f);
        EXPECT_FLOAT_EQ(bodies[i]->velocity().y, 0.0f);
    }
    Frames(1);  // forces last one step only
    // The velocities must be the same as after the first step. A Force that was kept would have
    // doubled its body's speed to 0.067.
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_NEAR(bodies[i]->velocity().x, cases[i].expectedDv, 1e-4f);
}

TEST_F(RigidbodyTest, TorqueImpulseUsesInertiaAndKinematicBodiesIgnoreForces) {
    GameObject* ball = Spawn("ball", {0, 10, 0});
    AddSphere(ball, 0.5f);
    Rigidbody* rb = AddBody(ball, false, false);
    // Leaves the impulse and the inertia as the only things that set the spin: 0.5 / 0.1 = 5
    // rad/s.
    rb->SetAngularDrag(0.0f);
    rb->AddTorque({0, 0.5f, 0}, ForceMode::Impulse);  // solid sphere: I = 2/5 m r^2 = 0.1
    Rigidbody* pinned = DynamicBox("pinned", {5, 10, 0});
    pinned->SetIsKinematic(true);
    // Applied after the switch to kinematic. On a dynamic body, 100 m/s would show as a shift of
    // about 1.7 m after one step.
    pinned->AddForce({100, 0, 0}, ForceMode::VelocityChange);
    Frames(1);
    EXPECT_NEAR(rb->angularVelocity().y, 5.0f, 0.01f);
    EXPECT_EQ(pinned->transform()->position(), glm::vec3(5, 10, 0));
}

TEST_F(RigidbodyTest, ExplosionPushesAwayFromCentreWithLinearFalloff) {
    struct Case {
        glm::vec3 bodyAt;
        float radius;
        float upwards;
        glm::vec3 expected;  // velocity change of a unit mass for an impulse of 10
    };
    // Strength is 10 * (1 - distance / radius), with the distance taken to the body's centre: at 2
    // m of 4 that gives 5, whereas the sphere's surface at 1.9 m would give 5.25. The upwards
    // value lowers the point used for the direction but not the one used for the falloff, or the
    // body at the centre would get 7.5 instead of 10.
    const Case cases[] = {
        {{2, 0, 0}, 4, 0, {5, 0, 0}},    // halfway: half strength, straight away
        {{0, 0, -3}, 0, 0, {0, 0, -10}}, // radius 0: full strength anywhere
        {{5, 0, 0}, 4, 0, {0, 0, 0}},    // outside the radius
        {{0, 0, 0}, 1, 0.25f, {0, 10, 0}},  // at the centre: lifted
        {{1, 0, 0}, 0, 1, {10 / std::sqrt(2.0f), 10 / std::sqrt(2.0f), 0}},  // centre lowered by 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bodyAt.x << "," << c.bodyAt.z << " r=" << c.radius);
        // Body and explosion are both raised by 50, so only their offset, the one in the table,
        // matters.
        GameObject* go = Spawn("b", c.bodyAt + glm::vec3(0, 50, 0));
        AddSphere(go, 0.1f);
        Rigidbody* rb = AddBody(go, false, false);
        rb->AddExplosionForce(10.0f, glm::vec3(0, 50, 0), c.radius, c.upwards, ForceMode::Impulse);
        Frames(1);
        EXPECT_NEAR(rb->velocity().x, c.expected.x, 1e-3f);
        EXPECT_NEAR(rb->velocity().y, c.expected.y, 1e-3f);
        EXPECT_NEAR(rb->velocity().z, c.expected.z, 1e-3f);
        // Removed at once so that bodies from earlier cases are not around when the next one is
        // spawned near the same spot.
        Object::DestroyImmediate(go);
    }
}

// The pusher covers 2 m in 60 steps, from x = -2 to 0. Its front face goes from -1.5 to 0.5 and
// meets the ball's rear at -0.5 about halfway. A ball of radius 0.5 kept ahead of that face ends
// at x = 1 or beyond; 0.9 leaves room for contact softness.
TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    Ground();
    GameObject* pusher = Spawn("pusher", {-2, 0.5f, 0});
    AddBox(pusher, {1, 1, 2});
    Rigidbody* kin = AddBody(pusher, true);
    GameObject* ball = Spawn("ball", {0, 0.5f, 0});
    AddSphere(ball, 0.5f);
    Rigidbody* pushed = AddBody(ball, false);
    Frames(10);
    for (int i = 0; i < 60; ++i) {
        // The move comes before the step, which turns the distance since the last one into a
        // velocity: 2 * kDt over kDt is 2 m/s.
        pusher->transform()->Translate({2.0f * kDt, 0, 0}, true);
        Frames(1);
    }
    EXPECT_NEAR(kin->velocity().x, 2.0f, 0.01f);  // measured from the transform's motion
    EXPECT_NEAR(pusher->transform()->position().x, 0.0f, 1e-4f);
    EXPECT_GT(ball->transform()->position().x, 0.9f);  // kept ahead of the pusher's face
    EXPECT_GT(pushed->velocity().x, 1.0f);

    // A jump too fast to be motion is a teleport: no speed, nothing flung.
    pusher->transform()->SetPosition({-30, 0.5f, 0});
    Frames(1);
    EXPECT_NEAR(glm::length(kin->velocity()), 0.0f, 1e-4f);
}

// The same call means two things. The kinematic body passes through the space between and gets the
// matching velocity, 0.5 m in 1/60 s = 30 m/s. The dynamic body is simply placed 10 m further on
// and keeps its zero velocity.
TEST_F(RigidbodyTest, MovePositionSweepsKinematicAndTeleportsDynamic) {
    GameObject* k = Spawn("k", {0, 5, 0});
    AddBox(k, glm::vec3(1));
    Rigidbody* kin = AddBody(k, true);
    Rigidbody* dyn = DynamicBox("d", {10, 5, 0});
    dyn->SetUseGravity(false);
    Frames(1);
    kin->MovePosition({0.5f, 5, 0});
    dyn->MovePosition({20, 5, 0});
    EXPECT_EQ(k->transform()->position(), glm::vec3(0, 5, 0));  // takes effect at the step
    Frames(1);
    EXPECT_EQ(k->transform()->position(), glm::vec3(0.5f, 5, 0));
    EXPECT_NEAR(kin->velocity().x, 0.5f / kDt, 0.01f);
    EXPECT_NEAR(dyn->transform()->position().x, 20.0f, 1e-4f);
    EXPECT_NEAR(glm::length(dyn->velocity()), 0.0f, 1e-4f);
}

// The centre of mass is (1 * -1 + 3 * 1) / 4 = 0.5 along x. The root has no collider of its own,
// so mass centre, contacts and resting pose all come from the two children.
TEST_F(RigidbodyTest, ChildCollidersFormOneCompoundWithVolumeWeightedCentreOfMass) {
    Ground();
    GameObject* root = Spawn("root", {0, 3, 0});
    GameObject* small = Spawn("small", {-1, 3, 0}, root->transform());
    GameObject* big = Spawn("big", {1, 3, 0}, root->transform());
    AddBox(small, glm::vec3(1));
    BoxCollider* bigBox = AddBox(big, {1, 1, 3});
    Rigidbody* rb = AddBody(root, false);
    Frames(1);
    EXPECT_EQ(bigBox->attachedRigidbody(), rb);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 0.5f, 1e-3f);  // volumes 1 and 3 at -1 and +1
    Frames(180);
    // Both boxes rest on the ground: the body lies level at the boxes' half height.
    EXPECT_NEAR(root->transform()->position().y, 0.5f, 0.03f);
    EXPECT_LT(Quat::Angle(root->transform()->rotation(), Quat::identity), 1.0f);
    EXPECT_NEAR(small->transform()->position().y, 0.5f, 0.03f);
}

TEST_F(RigidbodyTest, CollidersFollowBodiesAddedAndRemovedLater) {
    Ground();
    GameObject* go = Spawn("box", {0, 5, 0});
    BoxCollider* box = AddBox(go, glm::vec3(1));
    Frames(5);
    EXPECT_EQ(go->transform()->position().y, 5.0f);  // a static collider stays put
    Rigidbody* rb = go->AddComponent<Rigidbody>();
    EXPECT_EQ(box->attachedRigidbody(), rb);
    // 20 steps of free fall cover about 0.57 m, which takes the box from 5 to roughly 4.43.
    Frames(20);
    const float falling = go->transform()->position().y;
    EXPECT_LT(falling, 4.5f);
    Object::DestroyImmediate(rb);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    Frames(20);
    // Exact comparison: once the body is gone, nothing may move the object any more.
    EXPECT_EQ(go->transform()->position().y, falling);
    // Still a solid obstacle, now a static one.
    Rigidbody* dropped = DynamicBox("dropped", {0, falling + 3, 0});
    Frames(120);
    // Two half heights of 0.5 put the upper box's centre 1 m above the lower one's.
    EXPECT_NEAR(dropped->transform()->position().y, falling + 1.0f, 0.03f);
}

TEST_F(RigidbodyTest, LettingGoOfAKinematicBodyStartsItAtRest) {
    GameObject* go = Spawn("carried", {0, 10, 0});
    AddBox(go, glm::vec3(1));
    Rigidbody* rb = AddBody(go, true);
    for (int i = 0; i < 10; ++i) {
        go->transform()->Translate({0, 0, 20.0f * kDt}, true);
        Frames(1);
    }
    EXPECT_NEAR(rb->velocity().z, 20.0f, 0.01f);
    // The 20 m/s measured while carrying must be dropped here. If it were kept, the impulse of -10
    // would leave +10 along z instead of -10.
    rb->SetIsKinematic(false);
    rb->AddForce({0, 0, -10}, ForceMode::Impulse);
    Frames(1);
    EXPECT_NEAR(rb->velocity().z, -10.0f, 1e-3f);
    // Gravity already acts in the first step after the release.
    EXPECT_NEAR(rb->velocity().y, -9.81f * kDt, 1e-3f);
}

// The pushes along x and y and the whole torque must have no effect, while z stays free: 5 m/s for
// 30 steps is 2.5 m.
TEST_F(RigidbodyTest, ConstraintsFreezeWorldAxes) {
    Rigidbody* rb = DynamicBox("b", {0, 10, 0});
    rb->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionY |
                       RigidbodyConstraints::FreezeRotation);
    rb->AddForce({5, 5, 5}, ForceMode::VelocityChange);
    rb->AddTorque({3, 3, 3}, ForceMode::VelocityChange);
    Frames(30);
    const glm::vec3 p = rb->transform()->position();
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    EXPECT_FLOAT_EQ(p.y, 10.0f);  // gravity is a force like any other
    EXPECT_NEAR(p.z, 5.0f * 30 * kDt, 1e-3f);
    EXPECT_EQ(rb->transform()->rotation(), Quat::identity);
}

TEST_F(RigidbodyTest, DragDampsVelocityPerStep) {
    Rigidbody* rb = DynamicBox("b", {0, 10, 0});
    rb->SetUseGravity(false);
    rb->SetDrag(2.0f);
    rb->SetVelocity({6, 0, 0});
    Frames(60);
    // Each step divides the speed by 1 + drag * kDt. After 60 steps 6 m/s has become about 0.839;
    // the continuous formula 6 * e^-2 gives 0.812, which the tolerance rejects.
    EXPECT_NEAR(rb->velocity().x, 6.0f * std::pow(1.0f / (1.0f + 2.0f * kDt), 60.0f), 1e-3f);
}

TEST_F(RigidbodyTest, WithoutCollisionDetectionABodyFallsThroughEverything) {
    Ground();
    Rigidbody* ghost = DynamicBox("ghost", {0, 1, 0});
    ghost->SetDetectCollisions(false);
    Frames(60);
    // One second of free fall is about 5 m, so the box ends near y = -4, well below the ground it
    // started above.
    EXPECT_LT(ghost->transform()->position().y, -2.0f);
    // Queries still see it.
    EXPECT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, 100.0f, Layers::MaskOf(0)));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5, ghost->transform()->position().y, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.rigidbody, ghost);
    ghost->SetDetectCollisions(true);
    ghost->SetPosition({0, 2, 0});
    // The second of falling has left about 9.8 m/s downwards. Clearing it makes this an ordinary
    // drop from y = 2 onto the ground.
    ghost->SetVelocity({0, 0, 0});
    Frames(120);
    EXPECT_NEAR(ghost->transform()->position().y, 0.5f, 0.03f);
}

TEST_F(RigidbodyTest, RestingBodiesSleepAndWakeOnDemand) {
    Ground();
    Rigidbody* rb = DynamicBox("b", {0, 0.5f, 0});
    Frames(240);
    EXPECT_TRUE(rb->IsSleeping());
    rb->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    // Checked before the next step: adding a force has to wake the body immediately. Ten steps at
    // 5 m/s minus gravity then lift it to about 1.18.
    EXPECT_FALSE(rb->IsSleeping());
    Frames(10);
    EXPECT_GT(rb->transform()->position().y, 0.6f);
    // The body is in mid-air and moving here, so an explicit Sleep does not depend on it being at
    // rest.
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(RigidbodyTest, ScaleChangesReshapeColliders) {
    Ground();
    Rigidbody* rb = DynamicBox("b", {0, 0.5f, 0});
    Frames(30);
    rb->transform()->SetLocalScale(glm::vec3(2));
    // The doubled box has a half height of 1, so at its old height of 0.5 it would be sunk 0.5
    // into the ground. From 1.5 it drops 0.5 m and rests at 1.
    rb->transform()->SetPosition({0, 1.5f, 0});
    Frames(120);
    EXPECT_NEAR(rb->transform()->position().y, 1.0f, 0.03f);
    rb->transform()->SetLocalScale(glm::vec3(0));  // tweened away: stays valid
    Frames(30);
    // A degenerate shape could lead to a division by zero; a NaN or infinite position would show
    // it here.
    EXPECT_TRUE(std::isfinite(rb->transform()->position().y));
}

// Each call of run builds a World of its own and sets the shared settings again, so nothing from
// the first run can carry over into the second. The poses are compared bit for bit without a
// tolerance, because the smallest difference would grow with every contact.
TEST(PhysicsDeterminism, TwoRunsOfTheSameSceneGiveIdenticalPoses) {
    auto run = [] {
        World w;
        Physics::ResetSettings();
        Time::SetFixedDeltaTime(kDt);
        GameObject* mesh = Spawn("mesh", {0, 0, 0});
        mesh->AddComponent<MeshCollider>()->SetSharedMesh(GridMesh(12, 30));
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < 8; ++i) {
            GameObject* go = Spawn("b" + std::to_string(i), {0.3f * i, 1.0f + 1.1f * i, 0.2f * (i % 3)});
            if (i % 2) {
                AddSphere(go, 0.4f);
            } else {
                // Even indices 0, 2, 4, 6 give directions 0, 2, 1, 0, so all three capsule axes
                // take part.
                go->AddComponent<CapsuleCollider>()->SetDirection(i % 3);
            }
            bodies.push_back(go->AddComponent<Rigidbody>());
        }
        GameObject* pusher = Spawn("pusher", {-4, 0.5f, 0});
        AddBox(pusher, {1, 1, 4});
        AddBody(pusher, true);
        for (int f = 0; f < 150; ++f) {
            // Over 150 steps the pusher travels 7.5 m, from x = -4 to 3.5, straight through the
            // pile.
            pusher->transform()->Translate({3.0f * kDt, 0, 0}, true);
            if (f == 60) {
                for (Rigidbody* rb : bodies) rb->AddExplosionForce(8, {0, 0, 0}, 6, 0.5f, ForceMode::Impulse);
            }
            w.Run(1, kDt);
        }
        std::vector<glm::vec3> poses;
        for (Rigidbody* rb : bodies) {
            poses.push_back(rb->transform()->position());
            poses.push_back(glm::eulerAngles(rb->transform()->rotation()));
        }
        return poses;
    };
    const auto first = run();
    const auto second = run();
    ASSERT_EQ(first.size(), second.size());
    // There are two entries per body, position and then Euler angles, so a reported index i
    // belongs to body i / 2.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
    // Guards against an empty success: two runs in which nothing moved would be identical as well.
    // Body 0 started at (0, 1, 0).
    EXPECT_NE(first[0], glm::vec3(0, 1, 0));  // the scene did move
}
