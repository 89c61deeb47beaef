// Particle simulation, run by the frame loop without any GPU.
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // Returns a system with a fixed seed, owned by its new object. It is stopped by default, so a
    // test can set rates and bursts before Play starts the clock; with playOnAwake it is left to
    // start by itself.
    ParticleSystem* Add(bool playOnAwake = false) {
        GameObject* go = GameObject::Create("fx");
        auto* ps = go->AddComponent<ParticleSystem>();
        if (!playOnAwake) ps->Stop();
        ps->randomSeed = 7;
        return ps;
    }
    // Add names no world, yet world.Run advances what it creates, so this member has to be alive
    // before the first Add.
    World world;
};

}  // namespace

TEST_F(ParticleSystemTest, EmitsAtItsRateAndBurstsOnTime) {
    ParticleSystem* ps = Add();
    ps->rateOverTime = 10;
    // Far longer than the run, so nothing dies and the particle count equals the number emitted.
    ps->startLifetime = 100;
    // Time, count, cycles and interval: 7 particles at 0.5 s and 7 more at 0.75 s. A third cycle
    // would fall at 1.0 s, which the last check rules out.
    ps->bursts.push_back({0.5f, 7, 2, 0.25f});
    ps->Play();
    world.Run(30);  // 0.5 s
    EXPECT_EQ(ps->particleCount(), 5 + 7) << "the first burst fires at 0.5 s";
    world.Run(20);  // 0.83 s
    EXPECT_EQ(ps->particleCount(), 8 + 14) << "the second cycle fires 0.25 s later";
    world.Run(10);
    EXPECT_EQ(ps->particleCount(), 10 + 14) << "two cycles only";
}

TEST_F(ParticleSystemTest, ParticlesAgeOutAndANonLoopingSystemEnds) {
    ParticleSystem* ps = Add();
    ps->looping = false;
    ps->duration = 0.5f;
    ps->rateOverTime = 0;
    ps->bursts.push_back({0, 20});
    // The frame counts below are chosen around this range: 45 frames (0.75 s) end before the
    // shortest life, 72 (1.2 s) fall in the middle, and 102 (1.7 s) pass the longest.
    ps->startLifetime = MinMaxFloat(0.8f, 1.6f);
    ps->Play();
    world.Run(1);
    EXPECT_EQ(ps->particleCount(), 20);
    world.Run(44);  // 0.75 s
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "still alive after its duration";
    EXPECT_EQ(ps->particleCount(), 20);
    world.Run(27);  // 1.2 s
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LT(ps->particleCount(), 20) << "lifetimes are drawn in their range";
    world.Run(30);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying()) << "over once its last particle is gone";
}

TEST_F(ParticleSystemTest, StopKeepsLivingParticlesUnlessCleared) {
    ParticleSystem* ps = Add(true);
    // Outlasts the 60 frames of the test, so a falling count could only come from Stop.
    ps->startLifetime = 10;
    world.Run(30);
    const int n = ps->particleCount();
    ASSERT_GT(n, 0) << "plays on awake";
    ps->Stop();
    world.Run(30);
    EXPECT_EQ(ps->particleCount(), n);
    // An explicit Stop ends playing at once even with particles alive, unlike a system that runs
    // out its duration.
    EXPECT_FALSE(ps->isPlaying());
    ps->Stop(true, true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, MotionGravityColourAndSizeOverLifetime) {
    ParticleSystem* ps = Add();
    ps->shape = ParticleShape::Cone;
    // No spread and no radius: the particle leaves the exact origin straight along the axis, so
    // its position can be computed.
    ps->shapeAngle = 0;
    ps->shapeRadius = 0;
    ps->startSpeed = 2;
    ps->startSize = 2;
    ps->startLifetime = 2;
    ps->gravityModifier = 1;
    ps->simulationSpace = ParticleSimulationSpace::World;
    ps->transform()->SetPosition({0, 10, 0});
    ps->colorOverLifetimeEnabled = true;
    ps->colorOverLifetime.SetKeys({{{1, 0, 0}, 0}, {{0, 0, 1}, 1}}, {{1, 0}, {0, 1}});
    ps->sizeOverLifetimeEnabled = true;
    ps->sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0);
    ps->Emit(1);
    // Stepped by hand without the world. One second of a two second life puts the particle at 0.5
    // on both curves: colour and alpha halfway, size 2 * 0.5 = 1.
    ps->Simulate(1.0f);
    ASSERT_EQ(ps->particleCount(), 1);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.position.z, 2.0f, 1e-4f) << "a cone emits along +Z";
    EXPECT_LT(p.position.y, 10.0f - 4.0f) << "gravity pulls down";
    const glm::vec4 c = ps->CurrentColor(p);
    EXPECT_NEAR(c.r, 0.5f, 1e-4f);
    EXPECT_NEAR(c.b, 0.5f, 1e-4f);
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
    EXPECT_NEAR(ps->CurrentSize(p), 1.0f, 1e-4f);

    auto mesh = ps->BuildMesh();
    EXPECT_EQ(mesh->vertices.size(), 4u);
    EXPECT_EQ(mesh->triangleCount(), 2u);
    // The quad is 1 wide, so 0.45 from its centre lies just inside its edge of 0.5.
    EXPECT_TRUE(ps->meshBounds().Contains(p.position + glm::vec3(0.45f, 0, 0))) << "bounds cover the quad";
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    auto run = [this] {
        ParticleSystem* ps = Add();
        ps->shape = ParticleShape::Sphere;
        ps->startSpeed = MinMaxFloat(1, 5);
        ps->Emit(10);
        std::vector<glm::vec3> v;
        for (const auto& p : ps->particles()) v.push_back(p.velocity);
        // Velocities are copied out first, since the particles go with the system. The second run
        // then starts from a new one.
        Object::DestroyImmediate(ps->gameObject());
        return v;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildSystems) {
    ParticleSystem* parent = Add();
    GameObject* child = GameObject::Create("child", parent->transform());
    auto* sub = child->AddComponent<ParticleSystem>();
    // Made without Add, so it has to be stopped here; otherwise it could be playing before the
    // parent's Play reaches it.
    sub->Stop();
    parent->Play();
    EXPECT_TRUE(sub->isPlaying());
    parent->Stop();
    EXPECT_FALSE(sub->isPlaying());
    parent->Play(false);
    EXPECT_FALSE(sub->isPlaying());
}
