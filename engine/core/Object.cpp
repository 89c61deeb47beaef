/*
 * Keeps the life token that handles consult, the per-thread stack of current owners, and the
 * checks made before destruction is passed to the World.
 */
#include "engine/core/Object.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Time.h"
#include "engine/scene/World.h"

namespace engine {

namespace detail {
void DeadRefAccess(const char* where) {
    std::fprintf(stderr, "engine::Ref: dereferenced a handle whose object is null or destroyed (%s)\n", where);
    std::fflush(stderr);
    std::abort();
}
}  // namespace detail

namespace {
thread_local Object* g_currentOwner = nullptr;
}

// Each scope saves the owner it replaces, so scopes must end in reverse order of their creation.
OwnerScope::OwnerScope(Object* owner) : m_previous(g_currentOwner) { g_currentOwner = owner; }
OwnerScope::~OwnerScope() { g_currentOwner = m_previous; }
Object* OwnerScope::Current() { return g_currentOwner; }

// Handles share the token, so it can outlive the object and still read as dead.
Object::Object() : m_life(std::make_shared<LifeToken>()) {}

Object::~Object() { m_life->alive = false; }

void Object::Destroy(Object* object, float delay) {
    if (!object || !object->alive() || !World::Exists()) return;
    // A negative delay counts as zero.
    World::Get().ScheduleDestroy(object, Time::time() + (delay > 0 ? delay : 0.0f));
}

void Object::DestroyImmediate(Object* object) {
    if (!object || !object->alive() || !World::Exists()) return;
    World::Get().DestroyNow(object);
}

}  // namespace engine
