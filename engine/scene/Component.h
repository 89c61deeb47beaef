#pragma once
// Behaviour attached to a game object. The frame loop calls the lifecycle methods:
//   Awake (once, when the object is first active), OnEnable, Start (once, before the first
//   update), FixedUpdate / Update / LateUpdate (while active and enabled), OnDisable,
//   OnDestroy (once, if Awake ran), plus the trigger, pause and quit notifications.
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/ComponentStep.h"

namespace engine {

class GameObject;
class Transform;
class Collider;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Runs the routine at once until its first wait. Fails (logs, returns an empty handle) when
    // the object is inactive. Routines stop when the object is deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle& handle);
    void StopAllCoroutines();

    // Lifecycle, overridden by components.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Lifecycle state, for the frame loop.
    bool awoken() const { return m_awoken; }
    bool started() const { return m_started; }
    bool destroyed() const { return m_destroyed; }

protected:
    // Subscriptions held for the component's whole life; dropped right after OnDestroy.
    Subscriptions subscriptions;

private:
    friend class GameObject;
    friend class World;
    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_onEnableCalled = false;  // inside an OnEnable/OnDisable pair
    bool m_startQueued = false;
    bool m_destroyed = false;       // callbacks done; waiting for memory release
    bool m_destroyPending = false;
    unsigned char m_steps = kStepAll;  // set by AddComponent from the class's overrides
    int m_registryIndex = -1;
    int m_startQueueIndex = -1;
    int m_stepIndex[kComponentStepCount] = {-1, -1, -1};
};

}  // namespace engine

#include "engine/scene/GameObject.h"

namespace engine {
template <typename T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
    return m_gameObject->GetComponentInParent<T>();
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentsInChildren<T>(includeInactive);
}
}  // namespace engine
