/*
 * Checks how colliders follow the scene around them: their world bounds, the body they attach to,
 * edits to a shared mesh and moves to another parent. The fixture's helpers build each scene, and
 * the outcome is read through bounds, raycasts or positions after some frames. Many raycasts come
 * straight after a change with no frame in between, so queries must already reflect it.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/math/Mathf.h"

using namespace physics_test;

namespace {

class ColliderTest : public PhysicsFixture {};

}  // namespace

TEST_F(ColliderTest, BoundsFollowShapeScaleAndRotation) {
    GameObject* parent = Spawn("parent", {10, 0, 0});
    parent->transform()->SetLocalScale(glm::vec3(2));
    // Spawn sets the world position, so the child sits exactly on its parent and the parent's
    // scale does not shift it.
    GameObject* go = Spawn("child", {10, 0, 0}, parent->transform());
    go->transform()->SetLocalRotation(Quat::Euler(0, 90, 0));

    // Half sizes 1, 0.5, 2 double to 2, 1, 4, and the yaw swaps x and z to give 4, 1, 2. The
    // centre offset of 1 doubles to 2 and ends up along -Z.
    auto* box = AddBox(go, {2, 1, 4});
    box->SetCenter({1, 0, 0});
    auto* sphere = AddSphere(go, 0.5f);
    auto* capsule = go->AddComponent<CapsuleCollider>();
    // Direction 0 is the X axis, which the yaw turns onto Z. The height includes the round ends:
    // half of 4, doubled, gives the extent 4.
    capsule->SetDirection(0);
    capsule->SetHeight(4);
    capsule->SetRadius(0.5f);
    auto* mesh = go->AddComponent<MeshCollider>();
    mesh->SetSharedMesh(GridMesh(2, 1));

    struct Case {
        Collider* c;
        glm::vec3 center, extents;
    };
    // Yaw 90 turns local +X to world -Z; the parent doubles everything.
    const Case cases[] = {
        {box, {10, 0, -2}, {4, 1, 2}},
        {sphere, {10, 0, 0}, {1, 1, 1}},
        {capsule, {10, 0, 0}, {1, 1, 4}},
        {mesh, {10, 0, 0}, {1, 0, 1}},
    };
    for (const Case& c : cases) {
        const Bounds b = c.c->bounds();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(b.center[i], c.center[i], 1e-4f) << i;
            EXPECT_NEAR(b.extents[i], c.extents[i], 1e-4f) << i;
        }
    }
}

TEST_F(ColliderTest, ConvexMeshesMoveWithBodiesAndConcaveOnesStayStatic) {
    Ground();
    auto cube = std::make_shared<Mesh>();
    // The low three bits of i choose the sign of x, y and z, so corner 5 is (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i) cube->vertices.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    cube->SetTriangles({0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5, 2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7});
    GameObject* hull = Spawn("hull", {0, 3, 0});
    auto* convex = hull->AddComponent<MeshCollider>();
    convex->SetSharedMesh(cube);
    convex->SetConvex(true);
    Rigidbody* rb = AddBody(hull, false);
    GameObject* shell = Spawn("shell", {5, 3, 0});
    auto* concave = shell->AddComponent<MeshCollider>();
    concave->SetSharedMesh(cube);
    AddBody(shell, false);
    // 150 frames are 2.5 seconds, enough for the hull to land and settle with its centre half an
    // edge above the ground. The shell starts above the same slab, so falling below it shows that
    // its body collides with nothing.
    Frames(150);
    EXPECT_EQ(convex->attachedRigidbody(), rb);
    EXPECT_EQ(concave->attachedRigidbody(), nullptr);
    EXPECT_NEAR(hull->transform()->position().y, 0.5f, 0.05f);
    // The body under the concave mesh has no colliders of its own and falls away from it.
    EXPECT_LT(shell->transform()->position().y, -5.0f);
}

TEST_F(ColliderTest, MeshEditsRebuildTheShape) {
    auto grid = GridMesh(4, 10);
    GameObject* floor = Spawn("floor", {0, 0, 0});
    floor->AddComponent<MeshCollider>()->SetSharedMesh(grid);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    for (glm::vec3& v : grid->vertices) v.y = 2.0f;
    // Writing to the vertices directly tells the mesh nothing, so the change has to be announced.
    // The later SetTriangles call needs no such step.
    grid->MarkChanged();
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-4f);
    // A mesh with no triangles is simply absent.
    grid->SetTriangles({});
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
}

TEST_F(ColliderTest, ReparentedCollidersMoveToTheirNewBody) {
    GameObject* a = Spawn("a", {0, 0, 0});
    Rigidbody* bodyA = AddBody(a, true);
    GameObject* b = Spawn("b", {10, 0, 0});
    Rigidbody* bodyB = AddBody(b, true);
    GameObject* part = Spawn("part", {0, 0, 0}, a->transform());
    AddSphere(part, 0.5f);
    // Returns null both for a miss and for a hit on a collider without a body, so a null result
    // needs a plain raycast beside it to tell the two apart.
    auto hitBody = [](const glm::vec3& from) {
        RaycastHit hit;
        return Physics::Raycast(from, {0, -1, 0}, hit) ? hit.rigidbody : nullptr;
    };
    EXPECT_EQ(hitBody({0, 5, 0}), bodyA);
    // With false the local position (0, 0, 0) is kept, so the part jumps to x = 10. The later
    // SetParent(nullptr) leaves it at that world position.
    part->transform()->SetParent(b->transform(), false);  // now at b's origin
    EXPECT_EQ(hitBody({10, 5, 0}), bodyB);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
    part->transform()->SetParent(nullptr);
    EXPECT_EQ(hitBody({10, 5, 0}), nullptr);
    EXPECT_TRUE(Physics::Raycast({10, 5, 0}, {0, -1, 0}));  // a static collider now
    // Moving the old body no longer moves the part.
    b->transform()->SetPosition({20, 0, 0});
    // Runs a physics step so that a leftover link to the old body would have a chance to carry the
    // part along to x = 20.
    Frames(1);
    EXPECT_TRUE(Physics::Raycast({10, 5, 0}, {0, -1, 0}));
}
