/*
 * Supplies the scenes and the clock for physics tests. The fixture owns a world and resets the
 * static physics and layer settings around each test, and the free functions fill that world with
 * objects, colliders and bodies. Tests then advance time through Frames, whose frame length equals
 * the fixed step, so a frame count is also a step count.
 */
#pragma once
// A world with the physics settings reset, and builders for the small scenes the physics tests use.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace physics_test {

using namespace engine;

// Records the trigger callbacks its object receives, by the other collider's object name.
class TriggerLog : public Component {
public:
    // The name is stored before the hook runs, so the entry is kept whatever the hook does to the
    // other object. The hook is optional, and calling an empty std::function would throw.
    void OnTriggerEnter(Collider* other) override {
        enters.push_back(other->gameObject()->name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider* other) override { exits.push_back(other->gameObject()->name()); }
    std::vector<std::string> enters, exits;
    std::function<void(Collider*)> onEnter;
};

// A flat square of `cells` x `cells` quads (two triangles each) at height 0, `size` wide.
inline std::shared_ptr<Mesh> GridMesh(int cells, float size) {
    auto mesh = std::make_shared<Mesh>();
    // cells must be at least 1, as it is the divisor. GridMesh(2, 1) has a step of 0.5 and 3 x 3
    // vertices running from -0.5 to 0.5 on x and z.
    const float step = size / static_cast<float>(cells);
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) mesh->vertices.emplace_back(-size / 2 + step * x, 0.0f, -size / 2 + step * z);
    }
    std::vector<std::uint32_t> tris;
    // Vertices in a row, one more than the quads; the distance in the list from a vertex to its
    // neighbour in z.
    const auto row = static_cast<std::uint32_t>(cells + 1);
    for (std::uint32_t z = 0; z < static_cast<std::uint32_t>(cells); ++z) {
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(cells); ++x) {
            const std::uint32_t i = z * row + x;
            // With two cells, row is 3 and the first quad becomes {0, 3, 1} and {1, 3, 4}. Both
            // triangles are wound so that the cross product of their edges points up; changing the
            // order would flip the faces.
            tris.insert(tris.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
        }
    }
    mesh->SetTriangles(std::move(tris));
    return mesh;
}

inline constexpr float kDt = 1.0f / 60.0f;

// The position is set after parenting and is in world space, so a parent's own position does not
// offset it.
inline GameObject* Spawn(const std::string& name, const glm::vec3& position, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(position);
    return go;
}
inline BoxCollider* AddBox(GameObject* go, const glm::vec3& size, bool trigger = false) {
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return box;
}
inline SphereCollider* AddSphere(GameObject* go, float radius, bool trigger = false) {
    auto* s = go->AddComponent<SphereCollider>();
    s->SetRadius(radius);
    s->SetIsTrigger(trigger);
    return s;
}
// A static 20 x 1 x 20 slab whose top is at y = 0.
inline GameObject* Ground(const std::string& name = "ground") {
    GameObject* go = Spawn(name, {0, -0.5f, 0});
    AddBox(go, {20, 1, 20});
    return go;
}
// The body keeps its default settings; AddBody is the helper for choosing kinematic and gravity.
inline Rigidbody* DynamicBox(const std::string& name, const glm::vec3& position, const glm::vec3& size = glm::vec3(1)) {
    GameObject* go = Spawn(name, position);
    AddBox(go, size);
    return go->AddComponent<Rigidbody>();
}
// Adds no collider, so the body uses what the object and its children carry.
inline Rigidbody* AddBody(GameObject* go, bool kinematic, bool gravity = true) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetIsKinematic(kinematic);
    rb->SetUseGravity(gravity);
    return rb;
}

class PhysicsFixture : public ::testing::Test {
protected:
    // Settings are reset beforehand too, in case an earlier test without this fixture left them
    // changed. The fixed step must match the frame length used by Frames.
    void SetUp() override {
        Physics::ResetSettings();
        Layers::ResetToDefaults();
        Time::SetFixedDeltaTime(kDt);
    }
    void TearDown() override {
        Physics::ResetSettings();
        Layers::ResetToDefaults();
    }

    // Adds the system to the world on first use and returns the same one afterwards.
    PhysicsSystem& physics() { return world.GetOrAddSystem<PhysicsSystem>(); }
    // Frames of 1/60 s: one fixed step each.
    void Frames(int n) { world.Run(n, kDt); }

    // Built before SetUp and destroyed after TearDown, so the world is still alive while the
    // settings are reset.
    World world;
};

}  // namespace physics_test
