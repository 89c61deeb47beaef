/*
 * Steps a World by hand, frame by frame, and checks when component callbacks run and what
 * survives. Components write their callbacks into one shared list, g_calls, so the order across
 * several objects can be compared as a whole, while plain counters cover the per-frame steps. The
 * fixture empties that list and sets the fixed step to 1/60 s, so that a normal frame of 1/60 s
 * carries one fixed step. The tests go from lifecycle and destruction through templates, scenes
 * and transforms to the two kinds of pause, and end with the order of steps and changes made
 * inside them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

// Notes the one-off callbacks by name but only counts the three per-frame ones, so expected lists
// stay short however many frames run. The tag tells several probes apart in g_calls.
class Probe : public Component {
public:
    explicit Probe(std::string tag = "p") : m_tag(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* what) { g_calls.push_back(m_tag + ":" + what); }
    int fixedUpdates = 0, updates = 0, lateUpdates = 0;
    int value = 0;
    std::string m_tag;
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list is global and outlives a test, so entries of the previous one must go first.
        g_calls.clear();
        Time::SetFixedDeltaTime(1.0f / 60.0f);
    }
    World world;
};

}  // namespace

TEST_F(WorldTest, LifecycleOrderOfAnActiveObject) {
    GameObject* go = GameObject::Create("a");
    // The object is active, so Awake and OnEnable run inside AddComponent; Start waits for the
    // next Step.
    auto* p = go->AddComponent<Probe>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
    world.Step(1.0 / 60.0);
    EXPECT_EQ(g_calls.back(), "p:Start");
    EXPECT_EQ(p->updates, 1);
    EXPECT_EQ(p->lateUpdates, 1);
    EXPECT_EQ(p->fixedUpdates, 1);  // Start runs before the frame's first fixed step
    world.Step(1.0 / 60.0);
    EXPECT_EQ(p->fixedUpdates, 2);
    go->SetActive(false);
    world.Step(1.0 / 60.0);
    EXPECT_EQ(p->updates, 2);
    // Enabling again brings a second OnEnable but no second Start, as the full list below shows.
    go->SetActive(true);
    Object::Destroy(go);
    EXPECT_TRUE(go->alive());  // destroy waits for the end of the frame
    world.Step(1.0 / 60.0);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p:Awake", "p:OnEnable", "p:Start", "p:OnDisable", "p:OnEnable",
                                                 "p:OnDisable", "p:OnDestroy"}));
}

TEST_F(WorldTest, InactiveObjectDefersAwakeAndDisabledComponentSkipsUpdates) {
    GameObject* go = GameObject::Create("a");
    // Inactive before the component is added, which holds back Awake as well as OnEnable until
    // SetActive(true) runs both at once.
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    EXPECT_TRUE(g_calls.empty());
    go->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
    // Disabled before its first frame, so Start has not run yet and stays pending through the
    // three frames.
    p->SetEnabled(false);
    world.Run(3);
    EXPECT_EQ(p->updates, 0);
    EXPECT_FALSE(p->started());  // Start waits until the component is enabled
    p->SetEnabled(true);
    world.Step(1.0 / 60.0);
    EXPECT_TRUE(p->started());
    EXPECT_EQ(p->updates, 1);
}

TEST_F(WorldTest, ChildFollowsParentActivationAndDestruction) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    child->AddComponent<Probe>("c");
    // A Ref turns false once its object is destroyed, so it can be tested afterwards where the raw
    // pointer must not be used.
    Ref<GameObject> childRef(child);
    // Only the parent's own flag changes: the child keeps activeSelf true but is inactive in the
    // hierarchy, and its component is told through OnDisable.
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(g_calls.back(), "c:OnDisable");
    parent->SetActive(true);
    Object::DestroyImmediate(parent);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(g_calls.back(), "c:OnDestroy");
    EXPECT_EQ(world.activeScene()->objectCount(), 0u);
}

TEST_F(WorldTest, DelayedDestroyAndComponentRefs) {
    GameObject* go = GameObject::Create("a");
    Ref<Probe> ref(go->AddComponent<Probe>());
    // The delay applies to the component alone. After 5 frames (0.083 s) it is still there, after
    // 7 (0.117 s) it is gone, and the object that carried it lives on.
    Object::Destroy(ref.get(), 0.1f);
    world.Run(5);  // 0.083 s
    EXPECT_TRUE(ref);
    world.Run(2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(go->alive());
}

TEST_F(WorldTest, ComponentsAddedDuringUpdateStartNextPhase) {
    struct Spawner : Component {
        Probe* spawned = nullptr;
        void Update() override {
            // The check keeps this to a single Probe; without it each frame would add another and
            // move the pointer to it.
            if (!spawned) spawned = gameObject()->AddComponent<Probe>("s");
        }
    };
    auto* s = GameObject::Create("a")->AddComponent<Spawner>();
    world.Step(1.0 / 60.0);
    ASSERT_NE(s->spawned, nullptr);
    // Added in the middle of the Update step, the probe is not picked up by that same step; its
    // first Update comes in the next frame.
    EXPECT_EQ(s->spawned->updates, 0);
    world.Step(1.0 / 60.0);
    EXPECT_EQ(s->spawned->updates, 1);
}

TEST_F(WorldTest, InstantiateWakesTheWholeTemplateWithFieldsSet) {
    // The last argument, not the name, is the key that FindByClass looks up below.
    TemplateRegistry::Get().Register("probe-pair", [](GameObject& root) {
        auto* p = root.AddComponent<Probe>("root");
        p->value = 7;
        GameObject* child = GameObject::Create("kid", root.transform());
        child->AddComponent<Probe>("kid");
    }, "Test.Probe");
    // Replaces Probe's Awake with one that copies the field at that moment. The -1 start value
    // tells an Awake that never ran from one that saw an unset field, which would give 0.
    struct Checker : Probe {
        void Awake() override { seen = value; }
        int seen = -1;
    };
    // glm's quaternion constructor takes w first, so this is no rotation.
    GameObject* go = Instantiate(TemplateRegistry::Get().FindByClass("Test.Probe"), glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    ASSERT_NE(go, nullptr);
    // Inside a builder, adding a component does not wake it at once; the root's callbacks come
    // first, then the child's.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"root:Awake", "root:OnEnable", "kid:Awake", "kid:OnEnable"}));
    EXPECT_EQ(go->transform()->position(), glm::vec3(1, 2, 3));
    EXPECT_NE(go->transform()->Find("kid"), nullptr);
    // Fields set by the builder are visible in Awake.
    GameObject* built = Build("checker", [](GameObject& root) { root.AddComponent<Checker>()->value = 42; });
    EXPECT_EQ(built->GetComponent<Checker>()->seen, 42);
    // A failed lookup can be passed straight on: the result is null.
    EXPECT_FALSE(Instantiate(TemplateRegistry::Get().Find("missing")));
}

TEST_F(WorldTest, SceneLoadKeepsPersistentObjects) {
    int built = 0;
    // A scene is registered with a name, an index and a builder that fills it. The test loads this
    // one by name and the other by index.
    world.RegisterScene("One", 0, [&] {
        ++built;
        GameObject::Create("scene-object")->AddComponent<Probe>("one");
    });
    world.RegisterScene("Two", 1, [&] { GameObject::Create("other"); });
    ASSERT_TRUE(world.LoadSceneImmediate("One"));
    // Created while "One" is the active scene, so without DontDestroyOnLoad it would share the
    // fate of scene-object.
    GameObject* keeper = GameObject::Create("keeper");
    keeper->DontDestroyOnLoad();
    Ref<GameObject> sceneObject(GameObject::Find("scene-object"));
    ASSERT_TRUE(sceneObject);
    world.LoadScene(1);
    EXPECT_TRUE(sceneObject);  // takes effect at the end of the frame
    world.Step(1.0 / 60.0);
    EXPECT_FALSE(sceneObject);
    EXPECT_TRUE(keeper->alive());
    EXPECT_EQ(world.activeScene()->name(), "Two");
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    // Must exist before the failing load, since it counts the errors logged while it is there.
    LogCapture log;
    EXPECT_FALSE(world.LoadScene("Nope"));
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST_F(WorldTest, TransformHierarchyAndConventions) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent->transform());
    parent->transform()->SetPosition({10, 0, 0});
    // The child's local offset (0, 0, 1) turns into (1, 0, 0), so its world position is 10 + 1 =
    // 11 on x and 0 on z.
    parent->transform()->SetEulerAngles({0, 90, 0});
    child->transform()->SetLocalPosition({0, 0, 1});
    // A positive yaw turns +Z toward +X.
    EXPECT_NEAR(child->transform()->position().x, 11.0f, 1e-5f);
    EXPECT_NEAR(child->transform()->position().z, 0.0f, 1e-5f);
    EXPECT_NEAR(parent->transform()->eulerAngles().y, 90.0f, 1e-3f);
    // With true the child keeps its world pose when detached, so its local values take over what
    // the parent contributed.
    child->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(child->transform()->position().x, 11.0f, 1e-5f);
    EXPECT_NEAR(child->transform()->eulerAngles().y, 90.0f, 1e-3f);
}

// World rotation and scale are kept between asks: each change above a transform must reach it.
TEST_F(WorldTest, WorldRotationAndScaleFollowEveryChangeAbove) {
    // Three levels, so that a change two steps above the leaf is covered as well as one directly
    // above it.
    GameObject* top = GameObject::Create("top");
    GameObject* mid = GameObject::Create("mid", top->transform());
    GameObject* leaf = GameObject::Create("leaf", mid->transform());
    Transform* t = leaf->transform();
    const auto yaw = [t] { return t->eulerAngles().y; };
    // Asking before any change matters: a value kept from here on would show up as stale in the
    // checks below.
    EXPECT_NEAR(yaw(), 0.0f, 1e-3f);
    EXPECT_EQ(t->lossyScale(), glm::vec3(1.0f));

    top->transform()->SetLocalEulerAngles({0, 30, 0});
    EXPECT_NEAR(yaw(), 30.0f, 1e-3f);
    // Sets the world rotation, so mid ends at 50 whatever top adds; its local yaw becomes 50 - 30
    // = 20.
    mid->transform()->SetRotation(Quat::Euler({0, 50, 0}));
    EXPECT_NEAR(yaw(), 50.0f, 1e-3f);
    top->transform()->SetLocalScale({2, 2, 2});
    mid->transform()->SetLocalScale({1, 3, 1});
    // Scales multiply per axis down the chain: 2 * 1, 2 * 3, 2 * 1.
    EXPECT_EQ(t->lossyScale(), glm::vec3(2, 6, 2));

    // Moved under another parent, keeping its place in the world, then not keeping it.
    GameObject* other = GameObject::Create("other");
    other->transform()->SetLocalEulerAngles({0, -40, 0});
    // To stay at 50 under a parent turned by -40, mid's local yaw becomes 90. Its local y scale
    // becomes 6, since the new parent has scale 1.
    mid->transform()->SetParent(other->transform(), true);
    EXPECT_NEAR(yaw(), 50.0f, 1e-3f);
    EXPECT_NEAR(t->lossyScale().y, 6.0f, 1e-4f);
    // With false the local values stay and the world ones change: local yaw 90 is added to top's
    // 30, and local y scale 6 times top's 2 gives 12.
    mid->transform()->SetParent(top->transform(), false);
    EXPECT_NEAR(yaw(), 30.0f + mid->transform()->localEulerAngles().y, 1e-3f);
    EXPECT_NEAR(t->lossyScale().y, 12.0f, 1e-4f);
}

namespace {

// Two endless routines tick every 0.1 s, one on game time and one on real time, so a clock that
// runs on during a pause shows as extra ticks.
class PauseProbe : public Probe {
public:
    Routine Count() {
        for (;;) {
            co_await WaitForSeconds(0.1f);
            ++gameTicks;
        }
    }
    Routine CountRealtime() {
        for (;;) {
            co_await WaitForSecondsRealtime(0.1f);
            ++realTicks;
        }
    }
    int gameTicks = 0, realTicks = 0;
};

// Starts the same half-second wait on both clocks in its first frame, so a test can see which of
// the two a pause holds back.
class Waiter : public Component {
public:
    void Start() override {
        StartCoroutine(Wait(false));
        StartCoroutine(Wait(true));
    }
    Routine Wait(bool realtime) {
        if (realtime) {
            co_await WaitForSecondsRealtime(0.5f);
            realDone = true;
        } else {
            co_await WaitForSeconds(0.5f);
            gameDone = true;
        }
    }
    bool gameDone = false, realDone = false;
};

}  // namespace

// Minimised or out of focus, nothing of the game moves on: no fixed or frame updates, no routine
// (game time or real time), no tween, no game time; resumed, everything goes on from where it was.
TEST_F(WorldTest, APausedWorldHoldsTimeUpdatesRoutinesAndTweens) {
    auto* p = GameObject::Create("p")->AddComponent<PauseProbe>();
    float tweened = 0.0f;
    // One frame first, so that Start is over and the routines and the tween begin on a component
    // already running.
    world.Step(1.0 / 60.0);
    p->StartCoroutine(p->Count());
    p->StartCoroutine(p->CountRealtime());
    // Linear from 0 to 10 in 2 s is 5 per second, so the 30 frames below bring it to about 2.5.
    Tweens::To([&tweened] { return tweened; }, [&tweened](float v) { tweened = v; }, 10.0f, 2.0f).SetEase(Ease::Linear);
    for (int i = 0; i < 30; ++i) world.Step(1.0 / 60.0);

    struct Counts {
        int fixedUpdates, updates, lateUpdates, gameTicks, realTicks;
    };
    // A snapshot taken right before the pause; each value is compared with it exactly, since not
    // even one frame may leak through.
    const Counts before{p->fixedUpdates, p->updates, p->lateUpdates, p->gameTicks, p->realTicks};
    const float tweenedBefore = tweened;
    const double timeBefore = Time::time();
    world.SetPaused(true);
    // 120 frames are 2 s, long enough for some 20 ticks and for the tween to reach its end if the
    // pause let time pass.
    for (int i = 0; i < 120; ++i) world.Step(1.0 / 60.0);
    EXPECT_EQ(p->fixedUpdates, before.fixedUpdates);
    EXPECT_EQ(p->updates, before.updates);
    EXPECT_EQ(p->lateUpdates, before.lateUpdates);
    EXPECT_EQ(p->gameTicks, before.gameTicks);
    EXPECT_EQ(p->realTicks, before.realTicks);
    EXPECT_EQ(tweened, tweenedBefore);
    EXPECT_EQ(Time::time(), timeBefore);

    world.SetPaused(false);
    for (int i = 0; i < 30; ++i) world.Step(1.0 / 60.0);
    EXPECT_EQ(p->updates, before.updates + 30);
    // Half a second holds five ticks of 0.1 s; one is left as slack for where the pause cut the
    // wait.
    EXPECT_GE(p->gameTicks, before.gameTicks + 4);
    // The tween gains about 2.5 after the pause and stands near 5. Had it counted the paused 2 s,
    // it would have arrived at 10.
    EXPECT_GT(tweened, tweenedBefore + 2.0f);
    EXPECT_LT(tweened, 10.0f) << "the tween went on from where it stood";
}

// While anyone holds the game's pause, frames advance real time only: no fixed steps, no game time,
// game-time waits hold; the pause ends when its last holder lets go.
TEST_F(WorldTest, GamePauseStopsGameTimeUntilEveryHolderLetsGo) {
    // Time is global state, so the test starts it afresh. The fixed step is set again afterwards,
    // so the test does not depend on what Reset leaves of the fixture's value.
    Time::Reset();
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    auto* probe = GameObject::Create("P")->AddComponent<Probe>();
    auto* waiter = GameObject::Create("W")->AddComponent<Waiter>();
    // Two frames let the waiter's Start begin both waits before the pause sets in.
    world.Run(2);
    const int fixedBefore = probe->fixedUpdates;
    const double timeBefore = Time::time();
    // Two holders at once, so that letting go of one can be told apart from ending the pause.
    Time::SetGamePaused(PauseSource::Player, true);
    Time::SetGamePaused(PauseSource::Application, true);
    // One second of real time, well past the half-second real-time wait, while the game-time wait
    // gets none of it.
    world.Run(60);
    EXPECT_EQ(probe->fixedUpdates, fixedBefore);
    EXPECT_EQ(Time::time(), timeBefore);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_GT(probe->updates, 60) << "frames still run, for a pause screen";
    EXPECT_TRUE(waiter->realDone);
    EXPECT_FALSE(waiter->gameDone);
    Time::SetGamePaused(PauseSource::Player, false);
    EXPECT_TRUE(Time::gamePaused()) << "the application still holds it";
    world.Run(10);
    EXPECT_EQ(probe->fixedUpdates, fixedBefore);
    Time::SetGamePaused(PauseSource::Application, false);
    world.Run(40);
    // Exactly one fixed step for each frame after the pause: the 70 paused frames are not caught
    // up. The 40 frames, 0.67 s, also cover the rest of the game-time wait.
    EXPECT_EQ(probe->fixedUpdates, fixedBefore + 40);
    EXPECT_TRUE(waiter->gameDone);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "the time scale is not touched";
}

TEST_F(WorldTest, OnDestroyThatDestroysItsOwnParentTearsDownOnce) {
    // Destroys the parent from within the child's own teardown, so destruction re-enters a
    // hierarchy that still includes the child being destroyed.
    struct KillsParent : Component {
        void OnDestroy() override {
            g_calls.push_back("k:OnDestroy");
            if (Transform* p = transform()->parent()) Object::DestroyImmediate(p->gameObject());
        }
    };
    GameObject* parent = GameObject::Create("parent");
    parent->AddComponent<Probe>("p");
    GameObject* child = GameObject::Create("child", parent->transform());
    child->AddComponent<KillsParent>();
    Ref<GameObject> parentRef(parent), childRef(child);
    world.Step(1.0 / 60.0);
    // Drops the entries of waking and starting, leaving only the teardown to compare.
    g_calls.clear();
    Object::DestroyImmediate(child);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(parentRef);
    // The parent's component sees one disable and one destroy, after the child's own.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"k:OnDestroy", "p:OnDisable", "p:OnDestroy"}));
    EXPECT_EQ(world.activeScene()->objectCount(), 0u);
    // One more frame after the teardown, so that anything still listed for stepping would be
    // reached here.
    world.Step(1.0 / 60.0);
}

TEST_F(WorldTest, DestroyImmediateOfItselfInsideUpdate) {
    // Removes itself in the middle of the step that is calling it. The count is raised first,
    // because the component is dead once DestroyImmediate returns.
    struct SelfDestruct : Component {
        int updates = 0;
        void Update() override {
            ++updates;
            Object::DestroyImmediate(this);
        }
    };
    GameObject* go = GameObject::Create("a");
    auto* probe = go->AddComponent<Probe>("p");
    Ref<SelfDestruct> ref(go->AddComponent<SelfDestruct>());
    world.Step(1.0 / 60.0);
    EXPECT_FALSE(ref);
    world.Step(1.0 / 60.0);
    // The object and its other component go on living and updating.
    EXPECT_TRUE(go->alive());
    // One update in each frame: removing a neighbour during the first neither skips nor repeats
    // this component.
    EXPECT_EQ(probe->updates, 2);
    EXPECT_EQ(go->GetComponent<SelfDestruct>(), nullptr);
}

namespace {

// Step overrides as the frame loop sees them.
struct Reacts : Component {
    void OnEnable() override {}
};
struct UpdatesOnly : Component {
    void Update() override {}
};
// Has no Update of its own, yet must count as taking the step, because the override sits in its
// base.
struct InheritsUpdate : UpdatesOnly {};
struct OverloadsUpdate : Component {
    void Update() override {}
    // The overload makes a bare &T::Update ambiguous, so detection has to cope with more than one
    // function of that name.
    void Update(int) {}
};
// A class, so the override is private; it must be found all the same.
class HidesLateUpdate : public Component {
    void LateUpdate() override {}
};
// Evaluated while compiling, so a wrong step mask stops the build. OnEnable is a callback but not
// a per-frame step, hence 0 here.
static_assert(GameObject::StepsOf<Reacts>() == 0);
static_assert(GameObject::StepsOf<UpdatesOnly>() == kStepUpdate);
static_assert(GameObject::StepsOf<InheritsUpdate>() == kStepUpdate);
static_assert(GameObject::StepsOf<OverloadsUpdate>() == kStepUpdate);
static_assert(GameObject::StepsOf<HidesLateUpdate>() == kStepLateUpdate);
static_assert(GameObject::StepsOf<Probe>() == kStepAll);

// Writes each step it takes to g_calls; `during` runs inside its Update.
struct Logger : Component {
    explicit Logger(std::string tag) : name(std::move(tag)) {}
    void Note(const char* step) { g_calls.push_back(name + ":" + step); }
    void Start() override { Note("Start"); }
    std::string name;
    std::function<void()> during;
};
// Overrides no step, so only its Start shows up in the list.
struct QuietLogger : Logger {
    using Logger::Logger;
};
struct FixedLogger : Logger {
    using Logger::Logger;
    void FixedUpdate() override { Note("Fixed"); }
};
struct UpdateLogger : Logger {
    using Logger::Logger;
    void Update() override {
        Note("Update");
        // The callback is taken out of the member before it is called, so it runs in one frame
        // only and the next Update finds nothing to repeat.
        if (during) std::exchange(during, nullptr)();
    }
};
// Reaches its base's Update and adds a late step of its own.
struct UpdateAndLateLogger : UpdateLogger {
    using UpdateLogger::UpdateLogger;
    void LateUpdate() override { Note("Late"); }
};
struct LateLogger : Logger {
    using Logger::Logger;
    void LateUpdate() override { Note("Late"); }
};

}  // namespace

TEST_F(WorldTest, EachStepCallsItsComponentsInTheOrderTheyWereAdded) {
    GameObject* go = GameObject::Create("a");
    // The kinds are added in mixed order, so the result shows that adding order counts, not the
    // type.
    go->AddComponent<LateLogger>("l");
    go->AddComponent<FixedLogger>("f");
    go->AddComponent<UpdateAndLateLogger>("b");
    go->AddComponent<QuietLogger>("q");
    go->AddComponent<UpdateLogger>("u");
    world.Step(1.0 / 60.0);
    // All Starts come first, even for the component without steps. Each step then goes through the
    // whole list before the next begins, which is why b's Update and Late stand apart.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"l:Start", "f:Start", "b:Start", "q:Start", "u:Start", "f:Fixed",
                                                 "b:Update", "u:Update", "l:Late", "b:Late"}));
}

TEST_F(WorldTest, ChangesMadeInsideAStepTakeEffectAtTheirUsualPoint) {
    // Each case changes components from inside the first one's Update, then one more frame runs.
    struct Case {
        const char* what;
        // Receives the object and its three loggers, so a case can act on any of them or add
        // another.
        std::function<void(GameObject*, std::vector<Logger*>&)> change;
        std::vector<std::string> calls;
        bool lastDisabledFirst = false;  // the last one starts, then waits disabled
    };
    // Each list covers two frames, and the second a:Update marks the second frame. The change
    // happens inside a's Update, before b and c have had theirs. a has no late step, so Late
    // entries come from the others alone.
    const std::vector<Case> cases = {
        {"disabled: no step this frame",
         [](GameObject*, std::vector<Logger*>& l) { l[1]->SetEnabled(false); },
         {"a:Update", "c:Update", "c:Late", "a:Update", "c:Update", "c:Late"}},
        {"destroyed now: no step ever after",
         [](GameObject*, std::vector<Logger*>& l) { Object::DestroyImmediate(l[1]); },
         {"a:Update", "c:Update", "c:Late", "a:Update", "c:Update", "c:Late"}},
        {"destroyed at the end of the frame: steps until then",
         [](GameObject*, std::vector<Logger*>& l) { Object::Destroy(l[1]); },
         {"a:Update", "b:Update", "c:Update", "b:Late", "c:Late", "a:Update", "c:Update", "c:Late"}},
        {"re-enabled later in the list: steps this frame",
         [](GameObject*, std::vector<Logger*>& l) { l[2]->SetEnabled(true); },
         {"a:Update", "b:Update", "c:Update", "b:Late", "c:Late", "a:Update", "b:Update", "c:Update", "b:Late",
          "c:Late"},
         true},
        {"added: starts before its first step, the next frame",
         [](GameObject* go, std::vector<Logger*>&) { go->AddComponent<UpdateAndLateLogger>("n"); },
         {"a:Update", "b:Update", "c:Update", "b:Late", "c:Late", "n:Start", "a:Update", "b:Update", "c:Update",
          "n:Update", "b:Late", "c:Late", "n:Late"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own object and destroys it at the end, so its loggers cannot write
        // into the next case's list.
        GameObject* go = GameObject::Create("a");
        std::vector<Logger*> loggers = {go->AddComponent<UpdateLogger>("a"), go->AddComponent<UpdateAndLateLogger>("b"),
                                        go->AddComponent<UpdateAndLateLogger>("c")};
        // This frame takes the Starts out of the way. Only then is the last logger disabled, so
        // enabling it again brings no Start into the expected calls.
        world.Step(1.0 / 60.0);
        if (c.lastDisabledFirst) loggers[2]->SetEnabled(false);
        g_calls.clear();
        // The cast holds because the first logger is created as an UpdateLogger. The lambda refers
        // to locals of this loop pass and runs in the first of the two frames below, while they
        // still exist.
        static_cast<UpdateLogger*>(loggers[0])->during = [&] { c.change(go, loggers); };
        world.Run(2);
        EXPECT_EQ(g_calls, c.calls);
        Object::DestroyImmediate(go);
    }
}

#ifndef NDEBUG
// Built only without NDEBUG. EXPECT_DEATH runs the statement in a child process and matches the
// text against its error output, so the abort does not end the test run.
TEST(RefDeathTest, DereferencingADeadHandleStopsWithAMessage) {
    World world;
    Ref<GameObject> ref(GameObject::Create("gone"));
    Object::DestroyImmediate(ref.get());
    EXPECT_DEATH(ref->name(), "dereferenced a handle whose object is null or destroyed");
}
#endif
