/*
 * Runs the game world: it owns the scenes, systems and routines, keeps a registry of components,
 * and Step drives them through one frame. Register puts a component in the registry and in its
 * step lists, and the start queue must pass it before the step walks call it. Removal comes in
 * stages: DestroyNow runs the callbacks, leaves null slots and moves the memory to a graveyard,
 * and EmptyGraveyard frees and compacts after the frame's walks. Scene loads and timed destroys
 * are also recorded first and applied at the end of Step. Callbacks can re-enter this code, so
 * lists are moved to locals or walked by index.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// Not owned. The constructor sets it and the destructor clears it as its last act, so callbacks
// and system destructors that run during teardown can still reach the world through Get().
World* g_world = nullptr;
}

World::World() {
    assert(!g_world && "only one World at a time");
    g_world = this;
    Time::Reset();
    m_persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

World::~World() {
    // Scenes go before systems, so OnDisable and OnDestroy callbacks can still use the installed
    // systems.
    if (m_active) DestroyScene(m_active);
    if (m_persistent) DestroyScene(m_persistent);
    EmptyGraveyard();
    m_routines.clear();
    // Systems go last, newest first. One may still ask for another while it shuts down: whatever that
    // creates lands in the emptied lists and goes in the next round.
    m_tearingDown = true;
    while (!m_systems.empty() || !m_pendingSystems.empty()) {
        // Moved into locals so that a system created by a destructor is added to the empty member
        // lists, not to the vector being popped.
        auto systems = std::move(m_systems);
        auto pending = std::move(m_pendingSystems);
        m_systems.clear();
        m_pendingSystems.clear();
        // Cleared before the systems die, so a lookup during shutdown gets nullptr or a fresh
        // system instead of a pointer to one already destroyed.
        m_systemsByType.clear();
        while (!pending.empty()) pending.pop_back();
        while (!systems.empty()) systems.pop_back();
    }
    m_systemsByType.clear();
    g_world = nullptr;
}

World& World::Get() {
    assert(g_world && "no World exists");
    return *g_world;
}

bool World::Exists() { return g_world != nullptr; }

// The active scene is made on demand, so objects can be created before any LoadScene has run.
Scene& World::sceneForNewObjects() {
    if (!m_active) m_active = std::make_unique<Scene>("Untitled", -1);
    return *m_active;
}

void World::OnObjectCreated(GameObject* go) {
    // While a scene builder runs, each new object without a parent is held back and remembered.
    // DoLoadScene releases them together once the builder has returned, so no callback sees a
    // half-built scene.
    if (m_buildingScene && !go->transform()->parent()) {
        go->m_underConstruction = true;
        m_sceneBuildRoots.push_back(go);
    }
}

// Must be paired with EndConstruction, which lifts the flag and brings activation up to date for
// the whole hierarchy.
void World::BeginConstruction(GameObject* root) {
    root->m_underConstruction = true;
    root->m_cachedActive = false;
}

void World::EndConstruction(GameObject* root) {
    root->m_underConstruction = false;
    root->PropagateActivation();
}

// ---- systems -------------------------------------------------------------------------------

void World::AddSystem(std::unique_ptr<EngineSystem> sys, std::type_index type) {
    // Entered in the type map at once, so FindSystem and GetOrAddSystem find the system even while
    // it still waits in the pending list.
    m_systemsByType[type] = sys.get();
    // A system added while the frame walks the list joins from the next frame on.
    m_pendingSystems.push_back(std::move(sys));
    // During teardown a new system stays pending, where the destructor's loop picks it up in its
    // next round.
    if (!m_inFrame && !m_tearingDown) InstallPendingSystems();
}

void World::InstallPendingSystems() {
    if (m_pendingSystems.empty()) return;
    for (auto& s : m_pendingSystems) m_systems.push_back(std::move(s));
    m_pendingSystems.clear();
    // The stable sort keeps systems of equal order in the sequence they were added: with orders 10
    // and 20 installed, a new system of order 10 lands between them.
    std::stable_sort(m_systems.begin(), m_systems.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

// ---- component registry --------------------------------------------------------------------

namespace {

// The registry and each step's list hold components at the index the component keeps; a removed
// one leaves a null slot until the sweep between frames.
void Enlist(std::vector<Component*>& list, Component* c, int& index) {
    index = static_cast<int>(list.size());
    list.push_back(c);
}

// The slot must really hold this component before it is cleared. An index of -1, or one whose slot
// holds something else, changes nothing, so striking twice is harmless. Returns whether a slot was
// emptied.
bool Strike(std::vector<Component*>& list, const Component* c, int& index) {
    const bool held = index >= 0 && index < static_cast<int>(list.size()) && list[static_cast<std::size_t>(index)] == c;
    if (held) list[static_cast<std::size_t>(index)] = nullptr;
    index = -1;
    return held;
}

// Compacts in place, keeps the order and writes each survivor's new index back: [A, null, C]
// becomes [A, C], and C's index goes from 2 to 1. It must not run during a walk over the same
// list, because the entries shift.
template <typename IndexOf>
void Sweep(std::vector<Component*>& list, IndexOf indexOf) {
    std::size_t kept = 0;
    for (std::size_t r = 0; r < list.size(); ++r) {
        if (Component* c = list[r]) {
            indexOf(*c) = static_cast<int>(kept);
            list[kept++] = c;
        }
    }
    list.resize(kept);
}

}  // namespace

void World::Register(Component* c) {
    Enlist(m_components, c, c->m_registryIndex);
    for (int step = 0; step < kComponentStepCount; ++step) {
        // m_steps is a bit mask with bit n standing for list n, so a mask of 5 enlists the
        // component in lists 0 and 2.
        if (c->m_steps & (1 << step)) Enlist(m_stepLists[step], c, c->m_stepIndex[step]);
    }
}

void World::Unregister(Component* c) {
    // Only holes in the registry are counted. They tell EmptyGraveyard to sweep, and that sweep
    // covers the step lists as well.
    if (Strike(m_components, c, c->m_registryIndex)) ++m_componentHoles;
    for (int step = 0; step < kComponentStepCount; ++step) Strike(m_stepLists[step], c, c->m_stepIndex[step]);
    if (c->m_startQueued) {
        const auto i = static_cast<std::size_t>(c->m_startQueueIndex);
        // The queue slot is emptied rather than erased, because RunStarts may be walking the queue
        // by index right now.
        if (i < m_startQueue.size() && m_startQueue[i] == c) m_startQueue[i] = nullptr;
        c->m_startQueued = false;
    }
}

// Does nothing for a component that is already queued or has already started, so Start runs at
// most once however often the component is enabled.
void World::QueueStart(Component* c) {
    if (c->m_startQueued || c->m_started) return;
    c->m_startQueued = true;
    c->m_startQueueIndex = static_cast<int>(m_startQueue.size());
    m_startQueue.push_back(c);
}

void World::RunStarts() {
    // Components enabled by a Start in this pass are started in the same pass.
    for (std::size_t i = 0; i < m_startQueue.size(); ++i) {
        // The size is read again on every round, and the entry is copied out first, since Start
        // may push to the queue and reallocate it.
        Component* c = m_startQueue[i];
        if (!c) continue;
        c->m_startQueued = false;
        m_startQueue[i] = nullptr;
        // A component disabled before its turn is dropped here without being marked started. Its
        // queued flag is already cleared, so QueueStart can accept it again later.
        if (c->m_destroyed || c->m_started || !c->m_onEnableCalled) continue;
        // Set before the call, so a QueueStart made from inside Start is ignored.
        c->m_started = true;
        const OwnerScope scope(c);
        c->Start();
    }
    m_startQueue.clear();
}

// The step must be a single bit, since countr_zero turns it into the list index: a value of 4
// selects list 2. The count is taken up front, so components added during the walk wait for the
// next one. Those removed leave null slots, and those disabled on the way fail the check.
template <typename F>
void World::ForEachInStep(ComponentStep step, F&& f) {
    // By index: a call may add components, which grows the list.
    std::vector<Component*>& list = m_stepLists[std::countr_zero(static_cast<unsigned>(step))];
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c && c->m_started && c->m_onEnableCalled) f(c);
    }
}

std::size_t World::componentCount() const {
    // Null slots left by Unregister are not counted, so the number is right even before the sweep.
    return static_cast<std::size_t>(std::count_if(m_components.begin(), m_components.end(), [](Component* c) { return c; }));
}

// ---- destruction ---------------------------------------------------------------------------

void World::ScheduleDestroy(Object* o, double atGameTime) {
    // The life token is stored beside the raw pointer because the object may be gone when its time
    // comes. ProcessDestroys asks the token before it touches the pointer.
    m_pendingDestroys.push_back({o->lifeToken(), o, atGameTime});
}

// Runs the callbacks and detaches the object now, but its memory goes to the graveyard. Code still
// running inside the object can therefore return normally. Null and dead objects are ignored.
void World::DestroyNow(Object* o) {
    if (!o || !o->alive()) return;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        if (go->m_destroyed) return;
        std::vector<GameObject*> subtree;
        go->CollectSubtree(subtree);
        std::vector<std::shared_ptr<LifeToken>> lives;
        for (GameObject* g : subtree) lives.push_back(g->lifeToken());
        // Disable everything first, then tell every awoken component it is destroyed.
        for (GameObject* g : subtree) {
            // Set before any callback runs, so a DestroyNow on the same object from inside
            // OnDisable or OnDestroy returns early.
            g->m_destroyed = true;
            // Walked by index because OnDisable may add a component, which can reallocate this
            // vector.
            for (std::size_t i = 0; i < g->m_components.size(); ++i) {
                Component* c = g->m_components[i].get();
                if (!c->m_destroyed) DisableForDestroy(c);
            }
            g->m_cachedActive = false;
        }
        for (GameObject* g : subtree) {
            for (std::size_t i = 0; i < g->m_components.size(); ++i) {
                Component* c = g->m_components[i].get();
                if (!c->m_destroyed) FinishDestroy(c);
            }
        }
        // Only the top of the subtree is cut loose. The links between its own members stay, as all
        // of them are buried together.
        Transform* parent = go->transform()->parent();
        if (parent) parent->RemoveChild(go->transform());
        go->transform()->m_parent = nullptr;
        go->transform()->MarkParentChanged();
        for (GameObject* g : subtree) g->MarkDead();
        // The subtree shares one scene (children always live in their root's scene).
        for (auto& owned : go->m_scene->ReleaseMany(subtree)) Bury(std::move(owned));
        return;
    }
    if (auto* c = dynamic_cast<Component*>(o)) {
        if (c->m_destroyed) return;
        DisableForDestroy(c);
        // OnDisable may already have destroyed it.
        if (c->m_destroyed) return;
        FinishDestroy(c);
        GameObject* g = c->m_gameObject;
        auto it = std::find_if(g->m_components.begin(), g->m_components.end(), [&](auto& p) { return p.get() == c; });
        if (it != g->m_components.end()) {
            // The pointer is moved out before the erase, so erasing the slot does not free a
            // component whose own method may be the caller.
            Bury(std::move(*it));
            g->m_components.erase(it);
        }
    }
}

void World::DisableForDestroy(Component* c) {
    if (c->m_onEnableCalled) {
        // Cleared before the callback, so OnDisable cannot run a second time if it destroys the
        // component itself.
        c->m_onEnableCalled = false;
        const OwnerScope scope(c);
        c->OnDisable();
    }
    StopRoutinesOf(c);
}

// Expects DisableForDestroy to have run. OnDestroy goes only to components that were awoken, and
// MarkDead comes last, so handles still see the component as alive during that callback.
void World::FinishDestroy(Component* c) {
    c->m_destroyed = true;
    if (c->m_awoken) {
        // What a dying component starts belongs to nobody: it would die with it at once.
        const OwnerScope scope(nullptr);
        c->OnDestroy();
    }
    c->subscriptions.Clear();
    // OnDestroy may have started routines of its own.
    StopRoutinesOf(c);
    Unregister(c);
    c->MarkDead();
}

void World::Bury(std::unique_ptr<GameObject> go) { m_graveObjects.push_back(std::move(go)); }
void World::Bury(std::unique_ptr<Component> c) { m_graveComponents.push_back(std::move(c)); }

// Due entries are split off and the member list is replaced before any callback runs. A destroy
// scheduled by OnDestroy thus joins the new list and waits for a later call.
void World::ProcessDestroys() {
    if (m_pendingDestroys.empty()) return;
    const double now = Time::time();
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    // The tolerance of 1e-6 seconds lets a time that differs by rounding count as reached: at time
    // 2.0, an entry for 2.0000005 is due.
    for (auto& p : m_pendingDestroys) (p.at <= now + 1e-6 ? due : later).push_back(p);
    m_pendingDestroys = std::move(later);
    for (auto& p : due) {
        // An object scheduled twice, or destroyed already with its parent, has a dead token here
        // and is skipped.
        if (p.life->alive) DestroyNow(p.object);
    }
}

void World::EmptyGraveyard() {
    // Free memory only here, between frames, so nothing running can still be inside a dead object.
    while (!m_graveObjects.empty() || !m_graveComponents.empty()) {
        // Destructors may bury more objects. Those land in the emptied member lists and are freed
        // in the next round.
        auto objects = std::move(m_graveObjects);
        auto comps = std::move(m_graveComponents);
        m_graveObjects.clear();
        m_graveComponents.clear();
        comps.clear();
        objects.clear();
    }
    // Only a frame that removed components has slots to sweep.
    if (m_componentHoles == 0) return;
    m_componentHoles = 0;
    Sweep(m_components, [](Component& c) -> int& { return c.m_registryIndex; });
    for (int step = 0; step < kComponentStepCount; ++step) {
        Sweep(m_stepLists[step], [step](Component& c) -> int& { return c.m_stepIndex[step]; });
    }
}

// ---- routines ------------------------------------------------------------------------------

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
    if (!routine.valid()) return {};
    auto entry = std::make_unique<RoutineEntry>();
    entry->run = std::make_shared<RoutineRun>();
    entry->root = std::move(routine);
    entry->owner = owner;
    entry->ownerLife = owner ? owner->lifeToken() : nullptr;
    entry->root.handle().promise().run = entry->run.get();
    entry->run->leaf = entry->root.handle();
    // Taken before the entry is moved into the list. It stays valid when the list grows, because
    // the entries live on the heap.
    RoutineEntry* raw = entry.get();
    RoutineHandle handle(entry->run);
    m_routines.push_back(std::move(entry));
    Resume(*raw);
    return handle;
}

// Continues the innermost coroutine, not always the root. The wait is reset first so that the body
// can record a new one. Calls can nest, since a routine may start another, and m_routineDepth
// counts how deep they go.
void World::Resume(RoutineEntry& e) {
    RoutineRun& run = *e.run;
    run.wait = WaitKind::None;
    run.running = true;
    ++m_routineDepth;
    std::coroutine_handle<> leaf = run.leaf;
    {
        // The owner is passed on only while it is alive, so things started by the routine are not
        // tied to a dead component.
        const OwnerScope scope(e.ownerLife && e.ownerLife->alive ? e.owner : nullptr);
        leaf.resume();
    }
    --m_routineDepth;
    run.running = false;
    if (e.root.done()) run.finished = true;
    if (run.finished || run.stopRequested) {
        // With an outer routine still running, the frame is kept and SweepRoutines drops it later.
        run.finished = true;
        // Destroying the frame also destroys any nested routine frames it holds.
        if (m_routineDepth == 0) e.root = Routine();
    }
}

// A routine that stops itself, or is stopped from inside another, is only marked: destroying a
// coroutine frame while it runs is undefined behaviour. Resume or SweepRoutines then finishes the
// job. A handle whose run is gone is ignored.
void World::StopRoutine(const RoutineHandle& handle) {
    auto run = handle.lock();
    if (!run) return;
    for (auto& e : m_routines) {
        if (e->run == run) {
            run->stopRequested = true;
            if (!run->running && m_routineDepth == 0) {
                run->finished = true;
                e->root = Routine();
            }
        }
    }
}

void World::StopRoutinesOf(Component* owner) {
    for (auto& e : m_routines) {
        if (e->owner == owner && !e->run->finished) {
            e->run->stopRequested = true;
            if (!e->run->running && m_routineDepth == 0) {
                e->run->finished = true;
                e->root = Routine();
            }
        }
    }
}

// Called twice a frame: with false after Update and with true after Render. Routines started
// during a pass lie beyond the count and are not resumed by it.
void World::ResumeRoutines(bool endOfFrame) {
    const std::uint64_t frame = Time::frameCount();
    const std::size_t count = m_routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry* e = m_routines[i].get();
        RoutineRun& run = *e->run;
        if (run.finished || run.stopRequested || run.running) continue;
        if (e->ownerLife && !e->ownerLife->alive) {
            run.stopRequested = true;
            continue;
        }
        bool ready = false;
        switch (run.wait) {
            case WaitKind::EndOfFrame:
                // A routine that began this wait earlier in the frame resumes in this frame's end
                // pass. One that yields again during the end pass of frame 10 has endPassYield set
                // and waits for frame 11.
                ready = endOfFrame && !(run.yieldFrame == frame && e->endPassYield);
                break;
            case WaitKind::NextFrame: ready = !endOfFrame && run.yieldFrame < frame; break;
            case WaitKind::GameSeconds:
                // Timed waits need a later frame as well as the elapsed time, so even a wait of
                // zero seconds lasts until the next frame.
                ready = !endOfFrame && run.yieldFrame < frame && Time::time() + 1e-6 >= run.resumeAt;
                break;
            case WaitKind::RealSeconds:
                ready = !endOfFrame && run.yieldFrame < frame && Time::realtimeSinceStartup() + 1e-6 >= run.resumeAt;
                break;
            case WaitKind::Until: ready = !endOfFrame && run.yieldFrame < frame && run.predicate && run.predicate(); break;
            case WaitKind::None: ready = false; break;
        }
        if (!ready) continue;
        // Dropped before resuming, because the routine may set a new predicate for its next wait.
        run.predicate = nullptr;
        m_routines[i]->endPassYield = false;
        Resume(*m_routines[i]);
        if (endOfFrame && m_routines[i]->run->wait == WaitKind::EndOfFrame) m_routines[i]->endPassYield = true;
    }
}

// Frames are destroyed first and the entries erased after that. Nothing happens while a routine is
// running.
void World::SweepRoutines() {
    if (m_routineDepth > 0) return;
    for (auto& e : m_routines) {
        if (e->run->stopRequested || (e->ownerLife && !e->ownerLife->alive)) e->run->finished = true;
        if (e->run->finished) e->root = Routine();
    }
    std::erase_if(m_routines, [](const auto& e) { return e->run->finished; });
}

std::size_t World::routineCount() const {
    return static_cast<std::size_t>(std::count_if(m_routines.begin(), m_routines.end(), [](const auto& e) {
        return !e->run->finished && !e->run->stopRequested;
    }));
}

namespace detail {
// These read the same clocks that ResumeRoutines compares against.
std::uint64_t CurrentFrame() { return Time::frameCount(); }
double CurrentGameTime() { return Time::time(); }
double CurrentRealTime() { return Time::realtimeSinceStartup(); }
}  // namespace detail

// ---- scenes --------------------------------------------------------------------------------

void World::RegisterScene(std::string name, int buildIndex, SceneBuilder builder) {
    for (auto& s : m_sceneInfos) {
        if (s.name == name || s.buildIndex == buildIndex) {
            s = SceneInfo{std::move(name), buildIndex, std::move(builder)};
            return;
        }
    }
    m_sceneInfos.push_back(SceneInfo{std::move(name), buildIndex, std::move(builder)});
}

// Only records the request, and a later one before the frame's end replaces it. Asked for in frame
// 10, a normal load is applied at the end of frame 10 and an async one at the end of frame 11.
bool World::LoadScene(std::string_view name, bool async) {
    for (auto& s : m_sceneInfos) {
        if (s.name == name) {
            m_pendingScene = &s;
            m_pendingSceneFrame = Time::frameCount() + (async ? 1 : 0);
            return true;
        }
    }
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered");
    return false;
}

bool World::LoadScene(int buildIndex, bool async) {
    for (auto& s : m_sceneInfos) {
        if (s.buildIndex == buildIndex) return LoadScene(s.name, async);
    }
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: not registered");
    return false;
}

bool World::LoadSceneImmediate(std::string_view name) {
    for (auto& s : m_sceneInfos) {
        if (s.name == name) {
            DoLoadScene(s);
            return true;
        }
    }
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered");
    return false;
}

void World::ApplySceneLoad() {
    if (!m_pendingScene || Time::frameCount() < m_pendingSceneFrame) return;
    const SceneInfo* info = m_pendingScene;
    // Cleared before the load, so a LoadScene call made by the builder or a callback survives and
    // is applied in a later frame.
    m_pendingScene = nullptr;
    DoLoadScene(*info);
}

void World::DestroyScene(std::unique_ptr<Scene>& scene) {
    for (GameObject* root : scene->GetRootGameObjects()) DestroyNow(root);
    // Anything left (objects created by OnDestroy callbacks) goes too.
    while (!scene->m_objects.empty()) {
        // Each round either destroys a whole live hierarchy from its root or, if that root is
        // already being destroyed, moves the front object to the graveyard.
        GameObject* root = scene->m_objects.front()->transform()->root()->gameObject();
        if (root->alive() && !root->m_destroyed) {
            DestroyNow(root);
        } else if (auto owned = scene->Release(scene->m_objects.front().get())) {
            Bury(std::move(owned));
        }
    }
}

// The old scene stays active while it is destroyed, so objects made by OnDestroy land in it and go
// with it. The builder then fills the new scene with callbacks held back, and sceneLoaded is
// raised after they have been released.
void World::DoLoadScene(const SceneInfo& info) {
    for (auto& s : m_systems) s->OnSceneUnload();
    if (m_active) DestroyScene(m_active);
    auto old = std::move(m_active);
    m_active = std::make_unique<Scene>(info.name, info.buildIndex);
    m_buildingScene = true;
    m_sceneBuildRoots.clear();
    if (info.builder) info.builder();
    m_buildingScene = false;
    auto roots = std::move(m_sceneBuildRoots);
    m_sceneBuildRoots.clear();
    for (GameObject* r : roots) {
        // A root the builder destroyed again is skipped. Its memory is still in the graveyard, so
        // asking alive() is valid.
        if (r->alive()) EndConstruction(r);
    }
    sceneLoaded.Raise(m_active.get());
}

// ---- application notifications --------------------------------------------------------------

void World::SetPaused(bool paused) {
    if (m_paused == paused) return;
    m_paused = paused;
    // The fixed count leaves out components added by the callbacks, and destroyed ones show up as
    // null slots.
    const std::size_t count = m_components.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Component* c = m_components[i]; c && c->m_awoken && !c->m_destroyed) c->OnApplicationPause(paused);
    }
}

// Unlike SetPaused, this does not compare with an earlier value, so repeated calls notify the
// components again.
void World::SetFocused(bool focused) {
    const std::size_t count = m_components.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Component* c = m_components[i]; c && c->m_awoken && !c->m_destroyed) c->OnApplicationFocus(focused);
    }
}

void World::Quit() {
    if (m_quitDone) return;
    // Set first, so a Quit call from OnApplicationQuit or OnDestroy does nothing. Systems stay
    // installed until the destructor.
    m_quitDone = true;
    const std::size_t count = m_components.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Component* c = m_components[i]; c && c->m_awoken && !c->m_destroyed) c->OnApplicationQuit();
    }
    if (m_active) DestroyScene(m_active);
    if (m_persistent) DestroyScene(m_persistent);
    EmptyGraveyard();
}

// ---- the frame -----------------------------------------------------------------------------

void World::Step(double unscaledDelta) {
    ProfileScope profile(ProfileSection::Frame);
    TimeState& ts = Time::state();
    if (m_paused) {
        StepPaused(unscaledDelta);
        return;
    }
    m_inFrame = true;
    ++ts.frameCount;
    // The cap limits game time alone, so one long frame cannot demand a flood of fixed steps. The
    // unscaled clocks still advance by the full delta.
    const double capped = std::min<double>(unscaledDelta, ts.maximumDeltaTime);
    const double scaled = Time::gamePaused() ? 0.0 : capped * ts.timeScale;
    ts.unscaledDeltaTime = static_cast<float>(unscaledDelta);
    ts.unscaledTime += unscaledDelta;
    ts.realtime += unscaledDelta;

    // Fixed steps: as many as the accumulated game time asks for.
    m_fixedAccumulator += scaled;
    const double fixed = ts.fixedDeltaTime;
    // With a fixed step of 0.02 and 0.05 accumulated, this runs two steps and carries 0.01 into
    // the next frame. The tolerance accepts a sum just below the step, which can leave a tiny
    // negative rest that is set to zero afterwards.
    while (m_fixedAccumulator + 1e-7 >= fixed) {
        m_fixedAccumulator -= fixed;
        ts.inFixedTimeStep = true;
        ts.fixedTime += fixed;
        ts.deltaTime = ts.fixedDeltaTime;
        // Run in every fixed step, so a new component gets Start before its first FixedUpdate.
        RunStarts();
        ForEachInStep(kStepFixedUpdate, [](Component* c) {
            const OwnerScope scope(c);
            c->FixedUpdate();
        });
        for (auto& s : m_systems) s->FixedStep();
        ts.inFixedTimeStep = false;
    }
    if (m_fixedAccumulator < 0) m_fixedAccumulator = 0;

    // Fixed steps left their own delta here, so the frame's value must be set before input and
    // Update read it.
    ts.deltaTime = static_cast<float>(scaled);
    ts.time += scaled;

    for (auto& s : m_systems) s->ProcessInput();
    RunStarts();
    ForEachInStep(kStepUpdate, [](Component* c) {
        const OwnerScope scope(c);
        c->Update();
    });
    ResumeRoutines(false);
    for (auto& s : m_systems) s->AfterUpdate();
    ForEachInStep(kStepLateUpdate, [](Component* c) {
        const OwnerScope scope(c);
        c->LateUpdate();
    });
    for (auto& s : m_systems) s->AfterLateUpdate();
    for (auto& s : m_systems) s->Render();
    ResumeRoutines(true);
    for (auto& s : m_systems) s->EndOfFrame();
    // The order matters: destroys and the scene load kill objects, then the routines of dead
    // owners are dropped, and the memory goes last, when no walk is under way.
    ProcessDestroys();
    ApplySceneLoad();
    SweepRoutines();
    EmptyGraveyard();
    m_inFrame = false;
    InstallPendingSystems();
}

void World::StepPaused(double unscaledDelta) {
    // Minimised or out of focus: game time, physics, updates, routines and tweens stand still. The
    // window's events are still read (a restore ends the pause) and the frame is drawn as it was.
    TimeState& ts = Time::state();
    // frameCount, time and unscaledTime stay as they were. Pending destroys and scene loads also
    // wait for the next unpaused step.
    m_inFrame = true;
    ts.realtime += unscaledDelta;
    ts.unscaledDeltaTime = 0.0f;
    ts.deltaTime = 0.0f;
    for (auto& s : m_systems) s->ProcessInput();
    for (auto& s : m_systems) s->Render();
    m_inFrame = false;
}

}  // namespace engine
