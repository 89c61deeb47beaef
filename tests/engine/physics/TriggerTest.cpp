/*
 * Checks when trigger overlaps raise enter and exit events and which objects hear them. The
 * fixture keeps a static trigger zone at the origin and a kinematic probe, both with a TriggerLog
 * that collects the names of the other side. Tests move or change one of them, run a step, and
 * then compare the logs, since events are raised by the step and not by the change itself. The
 * later tests destroy objects from inside callbacks and from FixedUpdate, and use the overlap,
 * body and collider counts to see that no stale entry remains.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/math/Mathf.h"

using namespace physics_test;

namespace {

using Names = std::vector<std::string>;

// The box reaches 1 m from the origin and the sphere adds 0.5, so along the x axis zone and probe
// overlap while the probe is within 1.5 of the origin. The starting point of -5 is well outside.
class TriggerTest : public PhysicsFixture {
protected:
    // A static trigger box (2 m wide) at the origin and a kinematic sphere to move through it.
    void SetUp() override {
        PhysicsFixture::SetUp();
        zone = Spawn("zone", {0, 0, 0});
        AddBox(zone, glm::vec3(2), true);
        zoneLog = zone->AddComponent<TriggerLog>();
        probe = Spawn("probe", {-5, 0, 0});
        AddSphere(probe, 0.5f);
        probeBody = AddBody(probe, true);
        probeLog = probe->AddComponent<TriggerLog>();
    }
    // Sets the position and runs one step, so the logs are up to date when it returns.
    void MoveProbeTo(float x) {
        probe->transform()->SetPosition({x, 0, 0});
        Frames(1);
    }

    GameObject* zone = nullptr;
    GameObject* probe = nullptr;
    Rigidbody* probeBody = nullptr;
    TriggerLog* zoneLog = nullptr;
    TriggerLog* probeLog = nullptr;
};

}  // namespace

TEST_F(TriggerTest, EnterOncePerNewOverlapAndExitWhenItEnds) {
    // The repeated 0 near the end checks that standing still inside the zone raises no further
    // enter.
    const float path[] = {-3, -1.6f, -1.2f, -0.5f, 0, 0.5f, 1.2f, 1.6f, 3, 0, 0, -3};
    std::vector<std::size_t> enterCounts;
    for (float x : path) {
        MoveProbeTo(x);
        enterCounts.push_back(zoneLog->enters.size());
    }
    // Overlap starts at -1.2 (sphere edge at -0.7 inside the box edge at -1), ends at 1.6, comes back at 0.
    EXPECT_EQ(enterCounts, (std::vector<std::size_t>{0, 0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(zoneLog->enters, (Names{"probe", "probe"}));
    EXPECT_EQ(zoneLog->exits, (Names{"probe", "probe"}));
    EXPECT_EQ(probeLog->enters, (Names{"zone", "zone"}));  // both sides hear of it
    EXPECT_EQ(probeLog->exits, (Names{"zone", "zone"}));
}

// The part is a child of the probe and moves along with it, to (0, 0.6, 0), inside the zone. The
// zone therefore hears two enters, although there is just one body.
TEST_F(TriggerTest, EveryColliderOfACompoundBodyEntersOnItsOwn) {
    GameObject* part = Spawn("part", {-5, 0.6f, 0}, probe->transform());
    AddSphere(part, 0.3f);
    MoveProbeTo(0);
    EXPECT_EQ(zoneLog->enters, (Names{"probe", "part"}));
    // The part's own object and the body's object both receive it.
    auto* partLog = part->AddComponent<TriggerLog>();
    MoveProbeTo(5);
    EXPECT_EQ(partLog->exits, (Names{"zone"}));
    // One exit is for the probe's own sphere, the other is passed up from the part. The part's log
    // holds one, as it hears only about its own collider.
    EXPECT_EQ(probeLog->exits, (Names{"zone", "zone"}));
}

// The floor spans y = -2.5 to -1.5. With a radius of 0.5 the sensor enters once its centre is
// below -1 and leaves below -3. In 90 steps it falls about 11 m, to around y = -8, so both events
// have happened by then.
TEST_F(TriggerTest, TriggerOnADynamicBodyNotifiesTheBodysObject) {
    GameObject* faller = Spawn("faller", {10, 3, 0});
    AddBody(faller, false);
    auto* fallerLog = faller->AddComponent<TriggerLog>();
    GameObject* sensor = Spawn("sensor", {10, 3, 0}, faller->transform());
    AddSphere(sensor, 0.5f, true);
    auto* sensorLog = sensor->AddComponent<TriggerLog>();
    GameObject* floor = Spawn("floor", {10, -2, 0});
    AddBox(floor, {4, 1, 4});
    Frames(90);
    EXPECT_EQ(sensorLog->enters, (Names{"floor"}));
    EXPECT_EQ(fallerLog->enters, (Names{"floor"}));
    EXPECT_LT(faller->transform()->position().y, -3.0f);  // a trigger alone never collides
    EXPECT_EQ(sensorLog->exits, (Names{"floor"}));
}

// Each of the two pairs lacks one condition: box and ground have a body but no trigger, post and
// staticZone have a trigger but no body.
TEST_F(TriggerTest, OnlyPairsWithATriggerAndABodyRaiseEvents) {
    // Two solids touching: they collide, nothing is reported.
    Ground();
    auto* groundLog = GameObject::Find("ground")->AddComponent<TriggerLog>();
    Rigidbody* box = DynamicBox("box", {5, 2, 5});
    auto* boxLog = box->gameObject()->AddComponent<TriggerLog>();
    // A static trigger around a static collider: neither moves, so neither is told.
    GameObject* post = Spawn("post", {-5, 1, -5});
    AddBox(post, glm::vec3(0.5f));
    GameObject* staticZone = Spawn("staticZone", {-5, 1, -5});
    AddBox(staticZone, glm::vec3(2), true);
    auto* staticZoneLog = staticZone->AddComponent<TriggerLog>();
    Frames(90);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.03f);
    EXPECT_TRUE(groundLog->enters.empty());
    EXPECT_TRUE(boxLog->enters.empty());
    EXPECT_TRUE(staticZoneLog->enters.empty());
    // Such pairs are not even tracked as overlaps, so there is nothing that could raise an exit
    // later.
    EXPECT_EQ(physics().overlapCount(), 0u);
}

TEST_F(TriggerTest, LayerMatrixIgnoresPairsAndLayerChangesEndOverlaps) {
    const int animal = Layers::NameToLayer("Animal");
    const int stack = Layers::NameToLayer("StackPart");
    Physics::IgnoreLayerCollision(animal, stack);
    zone->SetLayer(animal);
    probe->SetLayer(stack);
    // The probe stays at this spot through the layer changes below, so the events that follow can
    // come only from the layers.
    MoveProbeTo(0);
    EXPECT_TRUE(zoneLog->enters.empty());
    probe->SetLayer(animal);  // picked up at the next step, as the tower does
    Frames(1);
    EXPECT_EQ(zoneLog->enters, (Names{"probe"}));
    probe->SetLayer(stack);
    Frames(1);
    EXPECT_EQ(zoneLog->exits, (Names{"probe"}));

    // Solids too: a box on Animal falls through a floor on StackPart.
    GameObject* floor = Ground("floor");
    floor->SetLayer(stack);
    Rigidbody* box = DynamicBox("box", {3, 1, 3});
    box->gameObject()->SetLayer(animal);
    Frames(60);
    EXPECT_LT(box->transform()->position().y, -1.0f);
    // Asked with the layers in the opposite order to the call above: ignoring a pair works both
    // ways.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(stack, animal));
}

TEST_F(TriggerTest, DisablingAColliderEndsItsOverlapsAndReenablingStartsAgain) {
    MoveProbeTo(0);
    auto* sphere = probe->GetComponent<SphereCollider>();
    sphere->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(zoneLog->exits, (Names{"probe"}));
    sphere->SetEnabled(true);
    Frames(1);
    // Nothing has moved, yet switching the collider back on counts as a new overlap with a second
    // enter.
    EXPECT_EQ(zoneLog->enters, (Names{"probe", "probe"}));
    // A deactivated object is told nothing; the other side hears the exit.
    probe->SetActive(false);
    Frames(1);
    EXPECT_EQ(zoneLog->exits, (Names{"probe", "probe"}));
    // The single entry comes from disabling the collider earlier; deactivating the probe added
    // none.
    EXPECT_EQ(probeLog->exits, (Names{"zone"}));
}

// Gate and runner are spawned on the same spot, so the first step raises the enter. The first
// listener then runs the case's action while the same event still has to reach the second one.
// That one is called only if the other collider still exists: Destroy leaves it alive for the
// moment, DestroyImmediate does not. Losing the gate's own body does not matter, as both colliders
// remain.
TEST_F(TriggerTest, DestroyingEitherSideInsideACallbackIsSafe) {
    struct Case {
        const char* what;
        std::function<void(Collider* other, GameObject* self)> action;
        std::size_t secondListenerEnters;  // a later component of the same object
    };
    const Case cases[] = {
        {"destroy other", [](Collider* other, GameObject*) { Object::Destroy(other->gameObject()); }, 1},
        {"destroy other now", [](Collider* other, GameObject*) { Object::DestroyImmediate(other->gameObject()); }, 0},
        {"destroy self now", [](Collider*, GameObject* self) { Object::DestroyImmediate(self); }, 0},
        {"destroy other's collider now", [](Collider* other, GameObject*) { Object::DestroyImmediate(other); }, 0},
        {"destroy own body now", [](Collider*, GameObject* self) { Object::DestroyImmediate(self->GetComponent<Rigidbody>()); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* gate = Spawn("gate", {20, 0, 0});
        AddBox(gate, glm::vec3(2), true);
        AddBody(gate, true);
        auto* first = gate->AddComponent<TriggerLog>();
        // A Ref becomes empty when its target is destroyed. After "destroy self now" the second
        // log is gone, and a plain pointer would dangle in the checks below.
        Ref<TriggerLog> second = gate->AddComponent<TriggerLog>();
        first->onEnter = [&c, gate](Collider* other) { c.action(other, gate); };
        GameObject* runner = Spawn("runner", {20, 0, 0});
        AddSphere(runner, 0.5f);
        AddBody(runner, true);
        Ref<GameObject> gateRef = gate, runnerRef = runner;
        Frames(1);
        if (second) {
            EXPECT_EQ(second->enters.size(), c.secondListenerEnters);
        }
        // Two more steps with the pair possibly still overlapping: the count may not rise, even in
        // the case where the gate lost its body.
        Frames(2);
        if (second) {
            EXPECT_EQ(second->enters.size(), c.secondListenerEnters);  // never twice
        }
        // Each case leaves different survivors, so whatever is left is removed before the next
        // pair is spawned at the same place.
        if (gateRef) Object::DestroyImmediate(gateRef.get());
        if (runnerRef) Object::DestroyImmediate(runnerRef.get());
        Frames(1);
    }
    // The world carries on.
    MoveProbeTo(0);
    EXPECT_EQ(zoneLog->enters, (Names{"probe"}));
    EXPECT_EQ(physics().overlapCount(), 1u);
}

// The zone has two logs and the first destroys the probe at once. The second must be skipped, and
// the overlap is dropped without an exit, as there is no other side left to report.
TEST_F(TriggerTest, CallbacksSkipAColliderDestroyedByAnEarlierOne) {
    auto* second = zone->AddComponent<TriggerLog>();
    zoneLog->onEnter = [](Collider* other) { Object::DestroyImmediate(other->gameObject()); };
    MoveProbeTo(0);
    EXPECT_EQ(zoneLog->enters, (Names{"probe"}));
    EXPECT_TRUE(second->enters.empty());  // nothing left to name
    Frames(2);
    EXPECT_TRUE(zoneLog->exits.empty());
    EXPECT_EQ(physics().overlapCount(), 0u);
}

TEST_F(TriggerTest, ObjectsDestroyedDuringFixedUpdateLeaveTheStepSound) {
    struct Destroyer : Component {
        Ref<GameObject> target;
        void FixedUpdate() override {
            // FixedUpdate runs again in the second step, when the target is already gone; the
            // check keeps it from being destroyed twice.
            if (target) Object::DestroyImmediate(target.get());
        }
    };
    MoveProbeTo(0);
    auto* d = zone->AddComponent<Destroyer>();
    d->target = probe;
    Frames(2);
    EXPECT_FALSE(IsAlive(Ref<GameObject>(d->target)));
    EXPECT_EQ(physics().overlapCount(), 0u);
    // The probe had the only body. The zone is static, so its collider is the one that remains.
    EXPECT_EQ(physics().bodyCount(), 0u);
    EXPECT_EQ(physics().colliderCount(), 1u);
}
