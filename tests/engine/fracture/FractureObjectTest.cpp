// The fracture component in a world with physics: pre-fracture, demolition into real pieces,
// activation, motion handed on, breaking again at run time, and nothing to break.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/fracture/ConvexPiece.h"
#include "engine/fracture/FractureObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Frame time and fixed physics step are set to the same length, so frame counts in these tests
// convert directly to simulated time.
constexpr float kDt = 1.0f / 60.0f;

class FractureObjectTest : public ::testing::Test {
protected:
    // Physics settings are static and outlive a test, so they are reset both before and after. The
    // physics system is added before the objects, so that their bodies and colliders have a
    // simulation to live in.
    void SetUp() override {
        Physics::ResetSettings();
        Time::SetFixedDeltaTime(kDt);
        world.GetOrAddSystem<PhysicsSystem>();
    }
    void TearDown() override { Physics::ResetSettings(); }

    // A box-shaped object with the given mesh size, under a parent placed somewhere in the world.
    FractureObject* Wall(const glm::vec3& size, bool withMesh = true) {
        // The turned parent, the tilt and the uneven scale are deliberate input: pieces placed
        // without the full chain of transforms would land visibly wrong in the tests that compare
        // positions, scale and volume.
        GameObject* parent = GameObject::Create("Pattern");
        parent->transform()->SetPosition({10, 0, 40});
        parent->transform()->SetEulerAngles({0, 30, 0});
        GameObject* go = GameObject::Create("Wall", parent->transform());
        go->transform()->SetLocalPosition({0, 1.3f, 0});
        go->transform()->SetLocalEulerAngles({0, 0, 10});
        go->transform()->SetLocalScale({1, 1.5f, 1});
        go->SetLayer(5);
        if (withMesh) {
            go->AddComponent<MeshFilter>()->sharedMesh =
                ConvexPiece::Box(-size / 2.0f, size / 2.0f).BuildMesh(glm::vec3(0.0f), glm::vec4(1.0f), glm::vec4(1.0f));
        }
        auto* renderer = go->AddComponent<MeshRenderer>();
        // The material is kept in the fixture so that a test can check that the pieces share this
        // very instance. Another call replaces it, so it belongs to the latest wall.
        material = std::make_shared<Material>();
        renderer->SetSharedMaterial(material);
        // The colour set here is not the material's own but an override on the renderer, which the
        // pieces have to take over separately.
        MaterialPropertyBlock block;
        block.SetColor("_Color", {0.2f, 0.4f, 0.6f, 1});
        renderer->SetPropertyBlock(block);
        auto* trigger = go->AddComponent<BoxCollider>();
        trigger->SetSize(size);
        trigger->SetIsTrigger(true);
        auto* f = go->AddComponent<FractureObject>();
        // Nothing is cut until a test calls Initialize() or Demolish(). The fixed seed keeps the
        // cuts the same from run to run.
        f->initializeOnlyOnRequest = true;
        f->seed = 9;
        f->fragmentCount = 6;
        return f;
    }
    void Frames(int n) { world.Run(n, kDt); }

    World world;
    MaterialPtr material;
};

}  // namespace

TEST_F(FractureObjectTest, InitialisingCutsAheadAndADisabledObjectDoesNotBreak) {
    FractureObject* f = Wall({4, 2, 0.5f});
    // One frame is enough for the component's start to run, which is where it would otherwise have
    // initialised itself.
    Frames(1);
    EXPECT_FALSE(f->initialized()) << "it waits to be asked";
    f->Initialize();
    EXPECT_EQ(f->preparedCount(), 6);
    EXPECT_FALSE(f->HasFragments()) << "pieces exist as objects only once demolished";

    // The object is already cut at this point, so the refusal comes from its being disabled and
    // not from a lack of pieces.
    f->SetEnabled(false);
    EXPECT_FALSE(f->Demolish());
    EXPECT_FALSE(f->demolished());
    EXPECT_TRUE(f->GetComponent<MeshRenderer>()->enabled());

    // Without the request flag, its start initialises it.
    FractureObject* g = Wall({1, 1, 1});
    // The flag is cleared before the object's first frame, in time for its start to see it.
    g->initializeOnlyOnRequest = false;
    Frames(1);
    EXPECT_TRUE(g->initialized());
    EXPECT_EQ(g->preparedCount(), 6);
}

TEST_F(FractureObjectTest, DemolishingReplacesTheWholeByRealPiecesWhereTheyWere) {
    const glm::vec3 size(4, 2, 0.5f);
    FractureObject* f = Wall(size);
    f->Initialize();
    std::vector<FractureObject*> raised;
    // The handler runs inside Demolish(). It checks the piece count there, because listeners rely
    // on being able to reach the pieces from within the event.
    const Subscription sub = f->demolitionEvent.Subscribe([&](FractureObject* d) {
        raised.push_back(d);
        EXPECT_EQ(d->fragments().size(), 6u) << "the pieces exist when the event is raised";
    });
    ASSERT_TRUE(f->Demolish());
    EXPECT_EQ(raised, std::vector<FractureObject*>{f});
    EXPECT_TRUE(f->demolished());
    EXPECT_FALSE(f->GetComponent<MeshRenderer>()->enabled());
    EXPECT_FALSE(f->GetComponent<BoxCollider>()->enabled());

    // The whole's transform is still readable after demolition: the object stays in the world with
    // its renderer and collider switched off.
    const Transform* t = f->transform();
    // The box is 4 x 2 x 0.5 = 4, and the y scale of 1.5 makes it 6. The parent has no scale of
    // its own.
    const float wholeVolume = size.x * size.y * size.z * 1.5f;
    float volume = 0.0f;
    glm::vec3 weighted(0.0f);
    ASSERT_TRUE(f->HasFragments());
    for (FractureObject* piece : f->fragments()) {
        GameObject* go = piece->gameObject();
        EXPECT_EQ(go->layer(), 5);
        EXPECT_EQ(piece->depth(), 1);
        EXPECT_FALSE(go->transform()->IsChildOf(t)) << "pieces live beside the whole, not under it";
        const auto* r = go->GetComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->sharedMaterial(), material);
        EXPECT_EQ(r->propertyBlock().FindColor("_Color"), glm::vec4(0.2f, 0.4f, 0.6f, 1));
        const auto* c = go->GetComponent<MeshCollider>();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->convex());
        const auto* rb = go->GetComponent<Rigidbody>();
        ASSERT_NE(rb, nullptr);
        EXPECT_TRUE(rb->isKinematic()) << "an inactive object's pieces hang where they were";
        // Every corner of the piece lies inside the whole, in the whole's own space.
        const Mesh& mesh = *go->GetComponent<MeshFilter>()->sharedMesh;
        for (const glm::vec3& v : mesh.vertices) {
            // Corners go from the piece's space to the world and from there back into the whole's
            // space, so the check covers the piece's position, rotation and scale together.
            const glm::vec3 local = t->InverseTransformPoint(go->transform()->TransformPoint(v));
            EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(local), size / 2.0f + 1e-3f)));
        }
        EXPECT_NEAR(go->transform()->lossyScale().y, 1.5f, 1e-4f);
        const float pieceVolume = rb->mass();  // density 1: the mass is the scaled volume
        volume += pieceVolume;
        // The mass-weighted mean of the piece positions can match the whole's position only if
        // each piece has its origin at its own centre of volume, since the box itself is centred
        // on its origin.
        weighted += go->transform()->position() * pieceVolume;
    }
    EXPECT_NEAR(volume, wholeVolume, 1e-3f);
    EXPECT_LT(glm::distance(weighted / volume, t->position()), 1e-3f) << "together they fill the whole";

    // A second call neither cuts again nor raises the event again.
    EXPECT_FALSE(f->Demolish()) << "once only";
    EXPECT_EQ(raised.size(), 1u);
}

TEST_F(FractureObjectTest, ActivePiecesFallAndDestroyedOnesLeaveTheList) {
    FractureObject* f = Wall({2, 2, 2});
    // Activated before the demolition, the object passes that state to its pieces, whose bodies
    // are dynamic from the beginning. Initialize() is not called here: Demolish() does the cutting
    // itself when nothing is prepared.
    f->SetActive(true);
    ASSERT_TRUE(f->Demolish());
    // This is a copy of the list, so the pointers can still be indexed after the object drops a
    // destroyed piece from its own list.
    const auto pieces = f->fragments();
    ASSERT_EQ(pieces.size(), 6u);
    for (FractureObject* p : pieces) EXPECT_FALSE(p->GetComponent<Rigidbody>()->isKinematic());
    const float y = pieces[0]->transform()->position().y;
    // Twenty frames are a third of a second, in which a body under ordinary gravity drops about
    // 0.55 m, just over the 0.5 m asked for.
    Frames(20);
    EXPECT_LT(pieces[0]->transform()->position().y, y - 0.5f);

    // Activation also works after the demolition: switching it off freezes the existing pieces
    // again.
    f->SetActive(false);
    EXPECT_TRUE(pieces[1]->GetComponent<Rigidbody>()->isKinematic());
    Object::Destroy(pieces[0]->gameObject());
    // Destruction is given a frame to take effect before the list is counted.
    Frames(1);
    EXPECT_EQ(f->fragments().size(), 5u);
    EXPECT_TRUE(f->HasFragments());
}

TEST_F(FractureObjectTest, AMovingWholeHandsItsMotionOnToItsPieces) {
    FractureObject* f = Wall({1, 1, 1});
    auto* rb = f->gameObject()->AddComponent<Rigidbody>();
    // Without gravity the velocity stays at 3 along x while the frames run, so the pieces can be
    // compared with the value that was set.
    rb->SetUseGravity(false);
    rb->SetVelocity({3, 0, 0});
    Frames(2);
    f->SetActive(true);
    ASSERT_TRUE(f->Demolish());
    EXPECT_FALSE(rb->enabled()) << "the whole's own body goes with it";
    // The velocities are read straight after the demolition with no frame in between, before
    // contacts between the pieces could change them. The whole does not spin, so the same velocity
    // is expected of each piece.
    for (FractureObject* p : f->fragments()) {
        EXPECT_NEAR(glm::distance(p->GetComponent<Rigidbody>()->velocity(), glm::vec3(3, 0, 0)), 0.0f, 1e-3f);
    }
}

TEST_F(FractureObjectTest, PiecesBreakAgainDownToTheDeepestLevel) {
    // The whole has depth 0, its pieces 1 and their pieces 2. An object breaks while its depth
    // does not exceed maxDepth: with 0 the piece at depth 1 refuses, with 1 it breaks and the one
    // at depth 2 refuses.
    const struct {
        int maxDepth;
        bool piecesBreak;
    } cases[] = {{0, false}, {1, true}};
    for (const auto& c : cases) {
        FractureObject* f = Wall({2, 2, 2});
        f->maxDepth = c.maxDepth;
        // Pieces use this count when they break, not the six of the whole.
        f->fragmentCountOfFragments = 3;
        ASSERT_TRUE(f->Demolish());
        FractureObject* piece = f->fragments().front();
        // Pieces wait to be asked, so a demolition does not set off the cutting of the next level
        // in the following frame.
        EXPECT_TRUE(piece->initializeOnlyOnRequest);
        EXPECT_EQ(piece->Demolish(), c.piecesBreak) << c.maxDepth;
        if (c.piecesBreak) {
            ASSERT_EQ(piece->fragments().size(), 3u);
            EXPECT_EQ(piece->fragments().front()->depth(), 2);
            EXPECT_FALSE(piece->fragments().front()->Demolish()) << "the smallest pieces break no further";
        }
    }
}

TEST_F(FractureObjectTest, AtRunTimeThePieceIsCutWhenItTakesAHit) {
    GameObject* ground = GameObject::Create("Ground");
    // The ground is 1 thick and centred at -0.5, so its top is at y = 0. The rock's underside
    // starts at 7.5, half its height below its centre.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({50, 1, 50});

    GameObject* rock = GameObject::Create("Rock");
    rock->transform()->SetPosition({0, 8, 0});
    rock->AddComponent<MeshFilter>()->sharedMesh =
        ConvexPiece::Box(glm::vec3(-0.5f), glm::vec3(0.5f)).BuildMesh(glm::vec3(0.0f), glm::vec4(1.0f), glm::vec4(1.0f));
    rock->AddComponent<MeshRenderer>();
    rock->AddComponent<BoxCollider>();
    rock->AddComponent<Rigidbody>();
    auto* f = rock->AddComponent<FractureObject>();
    // With this flag initialising prepares no pieces. The cutting happens when the object breaks,
    // so the cost falls on that frame.
    f->demolishAtRuntime = true;
    f->fragmentCount = 4;
    // The threshold is about half the landing speed, so the hit is well above it.
    f->demolitionSpeed = 6.0f;
    int demolitions = 0;
    const Subscription sub = f->demolitionEvent.Subscribe([&](FractureObject*) { ++demolitions; });
    Frames(1);
    ASSERT_TRUE(f->initialized());
    EXPECT_EQ(f->preparedCount(), 0) << "the cut waits for the demolition";

    // A free fall of 7.5 m lands after 1.24 s at about 12 m/s: the landing breaks it, the fall
    // before does not.
    Frames(70);
    // With the first frame that makes 71 frames, or 1.18 s, just short of the landing. The next
    // twenty bring it to 1.52 s, well past it.
    EXPECT_EQ(demolitions, 0);
    Frames(20);
    EXPECT_EQ(demolitions, 1);
    ASSERT_EQ(f->fragments().size(), 4u);
    // The whole rock would reach up to y = 1 when resting, so this bound shows that the pieces
    // appeared at the landing place and not where the fall began.
    for (FractureObject* p : f->fragments()) EXPECT_LT(p->transform()->position().y, 1.5f);
}

TEST_F(FractureObjectTest, NothingToBreakIsReportedAndLeavesTheObjectWhole) {
    LogCapture log;
    FractureObject* noMesh = Wall({1, 1, 1}, false);
    FractureObject* flat = Wall({1, 1, 1}, false);
    auto quad = std::make_shared<Mesh>();
    // The four corners share y = 0, so the mesh has triangles but encloses no volume.
    quad->vertices = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    quad->SetTriangles({0, 2, 1, 0, 3, 2});
    flat->gameObject()->AddComponent<MeshFilter>()->sharedMesh = quad;
    GameObject* emptyGo = GameObject::Create("Empty");
    // This filter has a mesh, but one without vertices, which must be treated like no mesh at all.
    emptyGo->AddComponent<MeshFilter>()->sharedMesh = std::make_shared<Mesh>();
    FractureObject* empty = emptyGo->AddComponent<FractureObject>();
    for (FractureObject* f : {noMesh, flat, empty}) {
        f->Initialize();
        EXPECT_EQ(f->preparedCount(), 0);
        EXPECT_FALSE(f->Demolish());
        EXPECT_FALSE(f->demolished());
        EXPECT_FALSE(f->HasFragments());
        EXPECT_TRUE(f->fragments().empty());
    }
    EXPECT_TRUE(noMesh->GetComponent<MeshRenderer>()->enabled());
    // Initialize() and Demolish() were both called on each object, yet each problem is counted
    // once per object: a failed attempt is not reported a second time.
    EXPECT_EQ(log.Count("has no mesh to break"), 2);  // none at all, and an empty one
    EXPECT_EQ(log.Count("has a flat mesh"), 1);
    // The last object was not told to wait for a request, so these frames also take it through its
    // own start with nothing to cut.
    Frames(3);
}
