/*
 * Holds the physics settings in one static object and forwards queries to the current world's
 * PhysicsSystem. Each setter that takes effect raises the version, so a reader that remembers the
 * last number it saw can tell that something changed. Settings work without a world; queries then
 * find nothing.
 */
#include "engine/physics/Physics.h"

#include <array>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Each entry of masks is one layer's row, with bit n set when it collides with layer n. All bits
// start set.
struct Settings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    std::array<std::uint32_t, Layers::kCount> masks = MakeMasks();
    bool queriesHitTriggers = true;
    std::uint64_t version = 1;

    static std::array<std::uint32_t, Layers::kCount> MakeMasks() {
        std::array<std::uint32_t, Layers::kCount> m{};
        m.fill(Physics::kAllLayers);
        return m;
    }
};

// Created on first use, so settings can be changed before any world exists.
Settings& S() {
    static Settings s;
    return s;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < Layers::kCount; }

// Adds the system when the world has none yet, so a query may be what creates it.
PhysicsSystem* System() { return World::Exists() ? &World::Get().GetOrAddSystem<PhysicsSystem>() : nullptr; }

}  // namespace

glm::vec3 Physics::gravity() { return S().gravity; }

void Physics::SetGravity(const glm::vec3& g) {
    S().gravity = g;
    ++S().version;
}

// Both rows change together to keep the matrix symmetric: ignoring 1 and 3 clears bit 3 in row 1
// and bit 1 in row 3. A bad layer leaves the matrix and version untouched.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("Physics - IgnoreLayerCollision: layer out of range (" + std::to_string(a) + ", " + std::to_string(b) + ")");
        return;
    }
    auto& m = S().masks;
    const auto ua = static_cast<std::size_t>(a);
    const auto ub = static_cast<std::size_t>(b);
    if (ignore) {
        m[ua] &= ~Layers::MaskOf(b);
        m[ub] &= ~Layers::MaskOf(a);
    } else {
        m[ua] |= Layers::MaskOf(b);
        m[ub] |= Layers::MaskOf(a);
    }
    ++S().version;
}

// An out-of-range layer counts as not ignored here, although CollisionMask gives it an empty mask.
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (S().masks[static_cast<std::size_t>(a)] & Layers::MaskOf(b)) == 0;
}

std::uint32_t Physics::CollisionMask(int a) { return ValidLayer(a) ? S().masks[static_cast<std::size_t>(a)] : 0u; }

bool Physics::queriesHitTriggers() { return S().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) {
    S().queriesHitTriggers = hit;
    ++S().version;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsSystem* sys = System();
    if (!sys) return {};
    return sys->OverlapSphere(center, radius, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    // Cleared first, so when there is no world the caller sees a null collider instead of an
    // earlier hit.
    hit = RaycastHit{};
    PhysicsSystem* sys = System();
    return sys && sys->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

void Physics::ResetSettings() {
    // A fresh Settings starts at version 1, a number a reader may already have seen. Carrying the
    // count on, from 5 to 6 for example, makes the reset show up as a change.
    const std::uint64_t v = S().version;
    S() = Settings{};
    S().version = v + 1;
}

std::uint64_t Physics::settingsVersion() { return S().version; }

}  // namespace engine
