#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/track/BezierSpline.h"
#include "game/track/RoadMesh.h"

// Counts heap allocations so the benchmarks can show that distance queries make none.
namespace {
std::uint64_t g_allocations = 0;
}  // namespace

// Kept out of line so the compiler does not pair the inlined malloc with operator delete.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// A level-like track: a 30-unit run-up, then 20 curves of 20 units cycling through straights,
// turns, ramps and banks, some with width profiles.
void BuildTrack(BezierSpline& spline) {
    spline.Reset(30, -30);
    spline.baseWidth = 4;
    const engine::AnimationCurve widen = engine::AnimationCurve::EaseInOut(0, 0, 1, 1.5f);
    for (int c = 0; c < 20; ++c) {
        const float length = 20;
        const glm::vec3 p = spline.GetPointFromDist(spline.TotalLength());
        const glm::vec3 d = spline.GetDirectionFromDist(spline.TotalLength());
        glm::vec3 p1, p2, p3;
        switch (c % 4) {
            case 1: {  // turn
                const glm::vec3 corner = p + d * length * 1.2f / 2.0f;
                const glm::vec3 turned = engine::Quat::AngleAxis(c % 8 == 1 ? 45.0f : -45.0f, engine::Vec3::up) * d;
                p1 = p + d * length * 1.2f / 3.0f;
                p2 = corner + turned * length * 0.26666668f;
                p3 = corner + turned * length * 1.2f / 2.0f;
                break;
            }
            case 2: {  // ramp
                const glm::vec3 rise = engine::Vec3::up * (std::sin(glm::radians(20.0f)) * length);
                p1 = p + d * length / 3.0f;
                p2 = p + d * (2.0f * length) / 3.0f + rise;
                p3 = p + d * length + rise;
                break;
            }
            default:
                p1 = p + d * length / 3.0f;
                p2 = p + d * (2.0f * length) / 3.0f;
                p3 = p + d * length;
        }
        const bool wide = c % 5 == 3;
        spline.AddCurveAtEnd(p1, p2, p3, c % 3 == 0 ? 15.0f : 0.0f, wide ? widen : engine::AnimationCurve(),
                             engine::AnimationCurve(), wide ? widen : engine::AnimationCurve(),
                             BezierControlPointMode::Aligned);
    }
}

std::vector<float> QueryDistances(float total) {
    std::vector<float> out(1024);
    std::uint32_t x = 12345;
    for (float& d : out) {
        x = x * 1664525u + 1013904223u;
        d = static_cast<float>(x >> 8) / static_cast<float>(1u << 24) * total;
    }
    return out;
}

void BM_SplinePointFromDist(benchmark::State& state) {
    engine::World world;
    auto* spline = engine::GameObject::Create("Track")->AddComponent<BezierSpline>();
    BuildTrack(*spline);
    const std::vector<float> distances = QueryDistances(spline->TotalLength());
    // Counted on one pass outside the timed loop, where the framework itself may allocate.
    const std::uint64_t allocationsBefore = g_allocations;
    for (float d : distances) benchmark::DoNotOptimize(spline->GetPointFromDist(d));
    state.counters["allocs/1k queries"] =
        static_cast<double>(g_allocations - allocationsBefore) * 1000.0 / static_cast<double>(distances.size());
    for (auto _ : state) {
        for (float d : distances) benchmark::DoNotOptimize(spline->GetPointFromDist(d));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(distances.size()));
}
BENCHMARK(BM_SplinePointFromDist);

// Everything a swept mesh reads at one distance: point, banked frame and the three multipliers.
void BM_SplineSectionFromDist(benchmark::State& state) {
    engine::World world;
    auto* spline = engine::GameObject::Create("Track")->AddComponent<BezierSpline>();
    BuildTrack(*spline);
    const std::vector<float> distances = QueryDistances(spline->TotalLength());
    // Counted on one pass outside the timed loop, where the framework itself may allocate.
    const std::uint64_t allocationsBefore = g_allocations;
    for (float d : distances) benchmark::DoNotOptimize(spline->GetSectionFromDist(d));
    state.counters["allocs/1k queries"] =
        static_cast<double>(g_allocations - allocationsBefore) * 1000.0 / static_cast<double>(distances.size());
    for (auto _ : state) {
        for (float d : distances) benchmark::DoNotOptimize(spline->GetSectionFromDist(d));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(distances.size()));
}
BENCHMARK(BM_SplineSectionFromDist);

// One rebuild of a 400-unit road piece at precision 1; the argument is the rounded-edge segments.
void BM_RoadMeshBuild400(benchmark::State& state) {
    engine::World world;
    engine::GameObject* track = engine::GameObject::Create("Track");
    auto* spline = track->AddComponent<BezierSpline>();
    BuildTrack(*spline);
    engine::GameObject* piece = engine::GameObject::Create("Road", track->transform());
    auto* filter = piece->AddComponent<engine::MeshFilter>();
    auto* road = piece->AddComponent<RoadMesh>();
    road->m_subdivisions = static_cast<std::int32_t>(state.range(0));
    road->m_subdivDiameter = 0.5f;
    road->Init(spline, 5, 0);
    road->Finish(400);
    const std::uint64_t allocationsBefore = g_allocations;
    for (auto _ : state) {
        road->GenerateMesh();
        benchmark::DoNotOptimize(filter->sharedMesh.get());
    }
    state.counters["vertices"] = static_cast<double>(filter->sharedMesh->vertices.size());
    state.counters["triangles"] = static_cast<double>(filter->sharedMesh->triangleCount());
    state.counters["allocs/build"] =
        static_cast<double>(g_allocations - allocationsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RoadMeshBuild400)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
