#pragma once
// Scene-wide physics settings and queries. Settings (gravity, the layer collision matrix, whether
// queries see triggers) belong to the project, not to a world: content sets them once at boot.
// Queries run against the current world's PhysicsSystem and see every transform change made so far.
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Rigidbody;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's attached body, if any
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

class Physics {
public:
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);

    // The layer collision matrix: colliders on layers a and b neither collide nor raise trigger
    // events when the pair is ignored. Symmetric.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    // Mask of the layers that layer a collides with.
    static std::uint32_t CollisionMask(int a);

    // Whether queries with UseGlobal report trigger colliders (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // Colliders touching or inside the sphere, on layers in the mask, in registration order.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask = kAllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Closest hit along the ray within maxDistance (at most 100 km). A ray starting inside a
    // collider does not hit it.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(), std::uint32_t layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = std::numeric_limits<float>::infinity(), std::uint32_t layerMask = kAllLayers);

    // Back to the defaults: gravity (0, -9.81, 0), every layer pair colliding, queries see triggers.
    static void ResetSettings();
    // Bumped by every settings change, so the system can pick changes up.
    static std::uint64_t settingsVersion();
};

}  // namespace engine
