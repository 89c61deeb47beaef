/*
 * Measures the cost of a physics step on a generated road in two settings: dynamic bodies falling
 * onto it, and kinematic bodies moved along it by their transforms. Both build their objects first
 * and then call Simulate directly with the same fixed step, without running whole world frames.
 * The first rebuilds its world for every iteration, while the second keeps one world and repeats
 * laps in it.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

using namespace engine;

constexpr float kStep = 1.0f / 60.0f;
constexpr int kAcross = 10;
constexpr int kAlong = 250;
constexpr float kTrackLength = 500.0f;

// A winding, rolling road strip of 2 x 10 x 250 = 5000 triangles, like a level's track.
std::shared_ptr<Mesh> TrackMesh() {
    auto mesh = std::make_shared<Mesh>();
    const float width = 8.0f;
    // Both loops include their end value: 250 by 10 quads need 251 rows of 11 vertices, with rows
    // 2 units apart.
    for (int j = 0; j <= kAlong; ++j) {
        const float z = kTrackLength * static_cast<float>(j) / kAlong;
        // The runner benchmark repeats these sine formulas to place its objects on the road, so a
        // change here must be made there too.
        const float centre = 6.0f * std::sin(z / 40.0f);
        const float height = 1.5f * std::sin(z / 25.0f);
        for (int i = 0; i <= kAcross; ++i) {
            const float x = centre - width / 2 + width * static_cast<float>(i) / kAcross;
            mesh->vertices.emplace_back(x, height, z);
        }
    }
    std::vector<std::uint32_t> tris;
    const std::uint32_t row = kAcross + 1;
    for (std::uint32_t j = 0; j < kAlong; ++j) {
        for (std::uint32_t i = 0; i < kAcross; ++i) {
            const std::uint32_t v = j * row + i;
            // Two triangles per quad, wound so that their normals point up. For j = 1, i = 2 the
            // corner v is 13, giving 13, 24, 14 and 14, 24, 25.
            tris.insert(tris.end(), {v, v + row, v + 1, v + 1, v + row, v + row + 1});
        }
    }
    mesh->SetTriangles(std::move(tris));
    return mesh;
}

void AddTrack() {
    GameObject* track = GameObject::Create("track");
    track->AddComponent<MeshCollider>()->SetSharedMesh(TrackMesh());
}

}  // namespace

// Twelve dynamic capsules dropped as a stack onto the track and left to topple and settle. One
// iteration is four simulated seconds from the drop; perStep is the mean time of one step.
static void BM_PhysicsStepTwelveDynamicCapsulesOnTrack(benchmark::State& state) {
    constexpr int kCycle = 240;
    std::optional<World> world;
    for (auto _ : state) {
        // A fresh world each time: the drop plays out identically, so iterations compare.
        state.PauseTiming();
        world.reset();
        world.emplace();
        Time::SetFixedDeltaTime(kStep);
        auto& physics = world->GetOrAddSystem<PhysicsSystem>();
        AddTrack();
        for (int i = 0; i < 12; ++i) {
            GameObject* go = GameObject::Create("capsule" + std::to_string(i));
            // Centres are 0.92 apart, just over twice the 0.45 radius, so neighbours in the stack
            // start 0.02 clear of each other.
            go->transform()->SetPosition({0.0f, 0.6f + 0.92f * static_cast<float>(i), 20.0f});
            auto* c = go->AddComponent<CapsuleCollider>();
            c->SetRadius(0.45f);
            c->SetHeight(1.6f);
            c->SetDirection(i % 2 == 0 ? 2 : 0);  // crossed layers, like logs
            go->AddComponent<Rigidbody>();
        }
        // Done while the clock is paused, so syncing the newly placed objects is not charged to
        // the first step.
        physics.SyncTransforms();
        state.ResumeTiming();
        for (int i = 0; i < kCycle; ++i) physics.Simulate(kStep);
    }
    // The inverted rate is time divided by steps: an iteration of 480 ms over 240 steps reads as 2
    // ms.
    state.counters["perStep"] = benchmark::Counter(static_cast<double>(state.iterations() * kCycle),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsStepTwelveDynamicCapsulesOnTrack)->Unit(benchmark::kMillisecond);

// The game's case: a kinematic runner with a trigger capsule runs the track at 23 m/s carrying a
// swaying tower of 12 kinematic animals (two colliders each), past 30 trigger gates and 20
// animals lying on the road.
static void BM_PhysicsStepRunnerWithTwelveAnimalTower(benchmark::State& state) {
    World world;
    Time::SetFixedDeltaTime(kStep);
    auto& physics = world.GetOrAddSystem<PhysicsSystem>();
    const int animal = Layers::NameToLayer("Animal");
    const int stackPart = Layers::NameToLayer("StackPart");
    AddTrack();

    GameObject* runner = GameObject::Create("runner");
    runner->SetTag("Player");
    runner->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* trigger = runner->AddComponent<CapsuleCollider>();
    trigger->SetIsTrigger(true);
    // The runner's origin is set at road height, so the capsule's centre is raised above it.
    trigger->SetCenter({0, 1, 0});
    std::vector<GameObject*> tower;
    for (int i = 0; i < 12; ++i) {
        GameObject* a = GameObject::Create("stacked" + std::to_string(i), runner->transform());
        a->SetLayer(stackPart);
        a->transform()->SetLocalPosition({0, 1.0f + 0.8f * static_cast<float>(i), -0.3f});
        a->AddComponent<Rigidbody>()->SetIsKinematic(true);
        a->AddComponent<BoxCollider>()->SetSize({0.8f, 0.6f, 1.2f});
        GameObject* head = GameObject::Create("head", a->transform());
        head->SetLayer(stackPart);
        head->transform()->SetLocalPosition({0, 0.3f, 0.6f});
        head->AddComponent<SphereCollider>()->SetRadius(0.3f);
        tower.push_back(a);
    }
    for (int i = 0; i < 30; ++i) {
        GameObject* gate = GameObject::Create("gate");
        gate->transform()->SetPosition({6.0f * std::sin((15.0f + 16.0f * i) / 40.0f), 1, 15.0f + 16.0f * static_cast<float>(i)});
        auto* box = gate->AddComponent<BoxCollider>();
        box->SetSize({8, 2, 0.5f});
        box->SetIsTrigger(true);
    }
    for (int i = 0; i < 20; ++i) {
        GameObject* a = GameObject::Create("lying");
        a->SetLayer(animal);
        const float z = 30.0f + 23.0f * static_cast<float>(i);
        // The remainder of i picks one of three lanes, -2.5, 0 or 2.5 from the road's centre, all
        // within its half width of 4. The 0.4 lift equals the capsule radius, so the animal lies
        // on the surface.
        a->transform()->SetPosition({6.0f * std::sin(z / 40.0f) + (i % 3 - 1) * 2.5f, 1.5f * std::sin(z / 25.0f) + 0.4f, z});
        a->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* c = a->AddComponent<CapsuleCollider>();
        c->SetRadius(0.4f);
        c->SetDirection(2);
    }

    // One iteration is a lap of the track; perStep is the mean time of one step.
    const int lap = static_cast<int>((kTrackLength - 20.0f) / (23.0f * kStep));
    // Runs on across laps while z restarts at 0, so the sway does not repeat exactly from lap to
    // lap.
    float t = 0.0f;
    for (auto _ : state) {
        // A lap is 480 / (23 / 60) = 1252.17, cut to 1252 steps. The last one puts the runner near
        // z = 479.6, just past the final gate at 479 and short of the road's end.
        for (int step = 0; step < lap; ++step) {
            const float z = 23.0f * kStep * static_cast<float>(step);
            t += kStep;
            runner->transform()->SetPosition({6.0f * std::sin(z / 40.0f), 1.5f * std::sin(z / 25.0f), z});
            for (std::size_t i = 0; i < tower.size(); ++i) {
                // The swing grows with height, from none for the lowest animal to 0.55 for the top
                // one.
                const float sway = 0.05f * static_cast<float>(i) * std::sin(4.0f * t);
                tower[i]->transform()->SetLocalPosition({sway, 1.0f + 0.8f * static_cast<float>(i), -0.3f});
            }
            physics.Simulate(kStep);
        }
    }
    // The time per step includes moving the runner and the tower, since the clock is not paused
    // for that.
    state.counters["perStep"] = benchmark::Counter(static_cast<double>(state.iterations() * lap),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Read once after the last step, with the runner at the end of its lap.
    state.counters["overlaps"] = static_cast<double>(physics.overlapCount());
}
BENCHMARK(BM_PhysicsStepRunnerWithTwelveAnimalTower)->Unit(benchmark::kMillisecond);
