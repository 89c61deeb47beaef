/*
 * Puts colliders at known distances from a query point and checks what sphere overlaps and
 * raycasts return. The overlap tests compare object names instead of pointers, so a mismatch
 * prints readable lists. No simulation step runs between building a scene and querying it, so the
 * queries have to pick up new and moved objects by themselves.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/math/Mathf.h"

using namespace physics_test;

namespace {

class QueryTest : public PhysicsFixture {};

std::vector<std::string> NamesOf(const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (Collider* c : colliders) out.push_back(c->gameObject()->name());
    return out;
}

}  // namespace

TEST_F(QueryTest, OverlapSphereFiltersByLayerAndTriggerSetting) {
    const int animal = Layers::NameToLayer("Animal");
    GameObject* near = Spawn("near", {1, 0, 0});
    AddBox(near, glm::vec3(1));
    GameObject* animalBox = Spawn("animal", {0, 0, 1.5f});
    AddSphere(animalBox, 0.6f);
    animalBox->SetLayer(animal);
    GameObject* zone = Spawn("zone", {-1, 0, 0});
    AddBox(zone, glm::vec3(1), true);
    GameObject* far = Spawn("far", {4, 0, 0});
    AddBox(far, glm::vec3(1));
    // A body's child collider is found by itself.
    GameObject* body = Spawn("body", {0, 3, 0});
    AddBody(body, false, false);
    GameObject* limb = Spawn("limb", {0, 1.2f, 0}, body->transform());
    AddSphere(limb, 0.3f);

    using Names = std::vector<std::string>;
    // The lists are compared element by element, so the results must also come in spawn order.
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({0, 0, 0}, 1.0f)), (Names{"near", "animal", "zone", "limb"}));
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({0, 0, 0}, 1.0f, Layers::MaskOf(animal))), (Names{"animal"}));
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({0, 0, 0}, 1.0f, Physics::kAllLayers, QueryTriggerInteraction::Ignore)),
              (Names{"near", "animal", "limb"}));
    Physics::SetQueriesHitTriggers(false);
    // With no trigger argument the global setting decides, so zone drops out without Ignore being
    // passed.
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({0, 0, 0}, 1.0f, Layers::MaskOf(0))), (Names{"near", "limb"}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 20, 0}, 1.0f).empty());
    // Moves are seen without waiting for a step.
    far->transform()->SetPosition({0, 0, -1});
    // Radius 0.6 reaches near's face and far's new face, both at 0.5, but not limb at 0.9.
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({0, 0, 0}, 0.6f, Layers::MaskOf(0))), (Names{"near", "far"}));
}

TEST_F(QueryTest, RaycastReportsTheClosestAcceptedHit) {
    GameObject* front = Spawn("front", {0, 0, 5});
    AddBox(front, {2, 2, 1});
    front->SetLayer(Layers::NameToLayer("Background"));
    GameObject* back = Spawn("back", {0, 0, 10});
    AddBox(back, {2, 2, 1});
    GameObject* body = Spawn("body", {0, 0, 20});
    AddBody(body, true);
    GameObject* child = Spawn("child", {0, 0, 15}, body->transform());
    AddSphere(child, 0.5f);

    RaycastHit hit;
    // The direction has length 2, yet the distance must come out in world units: front's face is
    // at 5 - 0.5 = 4.5, not 2.25 direction lengths.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));
    EXPECT_EQ(hit.collider->gameObject(), front);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, ~Layers::MaskOf(front->layer())));
    EXPECT_EQ(hit.collider->gameObject(), back);

    // Starts beyond back, whose rear face is at 10.5. The sphere's surface is at 14.5, hence 2.5;
    // the collider belongs to the child while the rigidbody is found on its parent.
    ASSERT_TRUE(Physics::Raycast({0, 0, 12}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), child);
    EXPECT_EQ(hit.rigidbody, body->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);

    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f));              // too short
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100.0f));            // no direction
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}));                    // nothing there
    ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit));                // starts inside front
    EXPECT_EQ(hit.collider->gameObject(), back);
}

TEST_F(QueryTest, RaycastHitsMeshTrianglesWithTheirNormal) {
    GameObject* ramp = Spawn("ramp", {0, 0, 0});
    ramp->transform()->SetRotation(Quat::Euler(0, 0, 30));
    ramp->AddComponent<MeshCollider>()->SetSharedMesh(GridMesh(8, 10));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), ramp);
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
    const glm::vec3 up = ramp->transform()->up();
    // Either sign passes: the test fixes the line of the normal, not which side of the triangle it
    // points to.
    EXPECT_NEAR(std::abs(glm::dot(hit.normal, up)), 1.0f, 1e-4f);
}
