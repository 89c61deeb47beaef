/*
 * Turns changes of the enabled flag into paired OnEnable and OnDisable calls, and passes
 * coroutines to the World with the component as their owner. m_onEnableCalled keeps the pairs
 * matched. Both callbacks run inside an OwnerScope for this component.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return m_gameObject ? m_gameObject->transform() : nullptr; }

bool Component::isActiveAndEnabled() const { return m_onEnableCalled; }

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // Before Awake only the flag is stored, with no callback.
    if (m_destroyed || !m_gameObject || !m_awoken) return;
    if (enabled) {
        if (m_gameObject->m_cachedActive && !m_onEnableCalled) {
            // Set before the callback, so an OnEnable that disables its own component still gets
            // its OnDisable.
            m_onEnableCalled = true;
            const OwnerScope scope(this);
            OnEnable();
            // Re-enabling a component that has already started does not queue Start again.
            if (!m_started) World::Get().QueueStart(this);
        }
    } else if (m_onEnableCalled) {
        m_onEnableCalled = false;
        const OwnerScope scope(this);
        OnDisable();
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!m_gameObject || !m_gameObject->activeInHierarchy() || m_destroyed) {
        Log::Error("Coroutine couldn't be started because the game object '" + (m_gameObject ? m_gameObject->name() : std::string("?")) +
                   "' is inactive");
        return {};
    }
    return World::Get().StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle& handle) {
    World::Get().StopRoutine(handle);
    handle.reset();
}

void Component::StopAllCoroutines() { World::Get().StopRoutinesOf(this); }

}  // namespace engine
