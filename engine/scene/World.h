#pragma once
// The running game world: scenes, the component registry, routines, installed systems and the
// frame loop. One world exists at a time; Get() returns it.
//
// One frame (Step):
//   fixed steps as many as the accumulated game time needs (Start of new components,
//   FixedUpdate, systems' FixedStep: physics and triggers) -> systems' ProcessInput ->
//   Start of new components -> Update -> routines -> systems' AfterUpdate (tweens) ->
//   LateUpdate -> systems' AfterLateUpdate -> Render -> end-of-frame routines -> EndOfFrame ->
//   pending destroys -> pending scene load. While the game is paused (Time::SetGamePaused) a frame
//   runs the same passes with no game time: no fixed steps, deltaTime 0.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/System.h"
#include "engine/scene/ComponentStep.h"
#include "engine/scene/Scene.h"

namespace engine {

class Component;
class GameObject;
class Object;

struct SceneInfo {
    std::string name;
    int buildIndex;
    SceneBuilder builder;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Get();
    static bool Exists();

    // Frame loop. `unscaledDelta` is the real (or virtual) time since the last frame.
    void Step(double unscaledDelta);
    void Run(int frames, double frameSeconds = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) Step(frameSeconds);
    }

    // Scenes.
    void RegisterScene(std::string name, int buildIndex, SceneBuilder builder);
    const std::vector<SceneInfo>& registeredScenes() const { return m_sceneInfos; }
    // Replaces the active scene at the end of this frame (async: at the end of the next frame).
    bool LoadScene(std::string_view name, bool async = false);
    bool LoadScene(int buildIndex, bool async = false);
    // Replaces the active scene now. Only for boot and tests, never from inside a frame.
    bool LoadSceneImmediate(std::string_view name);
    Scene* activeScene() const { return m_active.get(); }
    Scene* persistentScene() const { return m_persistent.get(); }
    Event<Scene*> sceneLoaded;

    // Application notifications, delivered to every live component.
    // While paused (the window minimised or out of focus) a step only reads the window's events and
    // draws: game time, physics, updates, routines and tweens stand still.
    void SetPaused(bool paused);
    bool paused() const { return m_paused; }
    void SetFocused(bool focused);
    // Delivers OnApplicationQuit to every component and then destroys everything.
    void Quit();
    void RequestQuit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }

    // Systems.
    template <typename T>
    T& GetOrAddSystem() {
        auto it = m_systemsByType.find(std::type_index(typeid(T)));
        if (it != m_systemsByType.end()) return *static_cast<T*>(it->second);
        auto sys = std::make_unique<T>();
        T& ref = *sys;
        AddSystem(std::move(sys), std::type_index(typeid(T)));
        return ref;
    }
    template <typename T>
    T* FindSystem() const {
        auto it = m_systemsByType.find(std::type_index(typeid(T)));
        return it == m_systemsByType.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Counts of what is alive, for tests and stats.
    std::size_t componentCount() const;
    std::size_t routineCount() const;

    // --- used by the object model -------------------------------------------------------
    void Register(Component* c);
    void Unregister(Component* c);
    void QueueStart(Component* c);
    void ScheduleDestroy(Object* o, double atGameTime);
    void DestroyNow(Object* o);
    // The two steps of every component teardown: disable (OnDisable, routines stopped), then finish
    // (OnDestroy, subscriptions dropped, unregistered, handles cleared).
    void DisableForDestroy(Component* c);
    void FinishDestroy(Component* c);
    void Bury(std::unique_ptr<GameObject> go);
    void Bury(std::unique_ptr<Component> c);
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutinesOf(Component* owner);
    Scene& sceneForNewObjects();
    void OnObjectCreated(GameObject* go);
    // Holds back lifecycle callbacks of `root`'s hierarchy until EndConstruction.
    void BeginConstruction(GameObject* root);
    void EndConstruction(GameObject* root);

private:
    void StepPaused(double unscaledDelta);
    struct RoutineEntry {
        std::shared_ptr<RoutineRun> run;
        Routine root;
        Component* owner;
        std::shared_ptr<LifeToken> ownerLife;
        bool endPassYield = false;
    };
    struct PendingDestroy {
        std::shared_ptr<LifeToken> life;
        Object* object;
        double at;
    };

    void AddSystem(std::unique_ptr<EngineSystem> sys, std::type_index type);
    void InstallPendingSystems();
    void RunStarts();
    // Calls f on each started, enabled component of one step's list, in the order they were added;
    // those added during the walk wait for the next one.
    template <typename F>
    void ForEachInStep(ComponentStep step, F&& f);
    void ResumeRoutines(bool endOfFrame);
    void Resume(RoutineEntry& e);
    void SweepRoutines();
    void ProcessDestroys();
    void ApplySceneLoad();
    void DoLoadScene(const SceneInfo& info);
    void DestroyScene(std::unique_ptr<Scene>& scene);
    void EmptyGraveyard();

    std::vector<SceneInfo> m_sceneInfos;
    std::unique_ptr<Scene> m_active;
    std::unique_ptr<Scene> m_persistent;
    const SceneInfo* m_pendingScene = nullptr;
    std::uint64_t m_pendingSceneFrame = 0;

    std::vector<Component*> m_components;  // registry; null slots are swept after the frame
    std::size_t m_componentHoles = 0;      // null slots waiting for the sweep
    // The components of each step (FixedUpdate, Update, LateUpdate), in registry order, swept with it.
    std::vector<Component*> m_stepLists[kComponentStepCount];
    std::vector<Component*> m_startQueue;
    std::vector<std::unique_ptr<RoutineEntry>> m_routines;
    int m_routineDepth = 0;
    std::vector<PendingDestroy> m_pendingDestroys;
    std::vector<std::unique_ptr<GameObject>> m_graveObjects;
    std::vector<std::unique_ptr<Component>> m_graveComponents;

    std::vector<std::unique_ptr<EngineSystem>> m_systems;
    std::vector<std::unique_ptr<EngineSystem>> m_pendingSystems;
    std::map<std::type_index, EngineSystem*> m_systemsByType;

    double m_fixedAccumulator = 0;
    bool m_paused = false;
    bool m_quitRequested = false;
    bool m_quitDone = false;
    bool m_inFrame = false;
    bool m_tearingDown = false;
    bool m_buildingScene = false;
    std::vector<GameObject*> m_sceneBuildRoots;
};

}  // namespace engine
