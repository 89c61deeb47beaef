/*
 * Creates scene nodes, finds them by name, and keeps component callbacks in step with whether a
 * node is effectively active. Create hands ownership to a Scene and links the node under its
 * parent. Changes through SetActive or a new parent lead to PropagateActivation, which compares a
 * fresh activeInHierarchy with m_cachedActive and walks down the tree. A subtree shares one scene,
 * so ownership moves for all its nodes together.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(std::string name, Scene* scene) : m_transform(this), m_scene(scene) { SetName(std::move(name)); }

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    World& w = World::Get();
    Scene* scene = parent ? parent->gameObject()->scene() : &w.sceneForNewObjects();
    // std::make_unique cannot reach the private constructor.
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene));
    GameObject* go = owned.get();
    scene->Adopt(std::move(owned));
    if (parent) {
        go->m_transform.m_parent = parent;
        parent->m_children.push_back(&go->m_transform);
    }
    w.OnObjectCreated(go);
    go->m_cachedActive = go->activeInHierarchy();
    return go;
}

// Searches the active scene before the persistent one and passes over inactive objects.
GameObject* GameObject::Find(std::string_view name) {
    World& w = World::Get();
    for (Scene* s : {w.activeScene(), w.persistentScene()}) {
        if (!s) continue;
        for (auto& o : s->m_objects) {
            if (!o->m_destroyed && o->name() == name && o->activeInHierarchy()) return o.get();
        }
    }
    return nullptr;
}

bool GameObject::activeInHierarchy() const {
    if (!m_activeSelf || m_underConstruction || m_destroyed) return false;
    const Transform* p = m_transform.parent();
    return p ? p->gameObject()->activeInHierarchy() : true;
}

void GameObject::SetLayerRecursively(int layer) {
    m_layer = layer;
    for (Transform* child : m_transform.children()) child->gameObject()->SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    PropagateActivation();
}

// Awake runs once, even for a disabled component, and may itself disable, deactivate or destroy,
// so the conditions for OnEnable are checked after it. The flags are set before each callback so
// that a nested activation does not repeat it.
void GameObject::ActivateComponent(Component* c) {
    if (c->m_destroyed || c->m_gameObject != this) return;
    if (!c->m_awoken) {
        c->m_awoken = true;
        const OwnerScope scope(c);
        c->Awake();
    }
    if (c->m_enabled && !c->m_onEnableCalled && m_cachedActive && !c->m_destroyed) {
        c->m_onEnableCalled = true;
        {
            const OwnerScope scope(c);
            c->OnEnable();
        }
        if (!c->m_started) World::Get().QueueStart(c);
    }
}

void GameObject::PropagateActivation() {
    const bool now = activeInHierarchy();
    if (now != m_cachedActive) {
        m_cachedActive = now;
        // Indexed, since a callback may add components and reallocate the vector.
        for (std::size_t i = 0; i < m_components.size(); ++i) {
            Component* c = m_components[i].get();
            if (now) {
                ActivateComponent(c);
            } else if (c->m_onEnableCalled) {
                c->m_onEnableCalled = false;
                const OwnerScope scope(c);
                c->OnDisable();
            }
            if (!now) World::Get().StopRoutinesOf(c);
            if (m_cachedActive != now) return;  // a callback flipped us again; that call finished the job
        }
    }
    // Copied because a callback may reparent children while the loop runs; one that has left is
    // skipped.
    const auto kids = m_transform.children();
    for (Transform* child : kids) {
        if (child->parent() == &m_transform) child->gameObject()->PropagateActivation();
    }
}

// A node that becomes a root stays in its current scene. The caller must take wasActive before the
// parent link changes.
void GameObject::OnParentChanged(bool wasActive) {
    Transform* p = m_transform.parent();
    Scene* target = p ? p->gameObject()->scene() : m_scene;
    if (target != m_scene) {
        // Move the subtree's ownership to the new parent's scene.
        std::vector<GameObject*> subtree;
        CollectSubtree(subtree);
        for (auto& owned : m_scene->ReleaseMany(subtree)) target->Adopt(std::move(owned));
        // Comes last because m_scene has to name the source scene until the release is done.
        SetSceneRecursive(target);
    }
    if (wasActive != activeInHierarchy()) PropagateActivation();
}

// Counts the roots stored before this one: with [A, child of A, B], B gets 1.
int GameObject::RootIndex() const {
    int i = 0;
    for (auto& o : m_scene->m_objects) {
        if (o.get() == this) return i;
        if (!o->m_transform.parent()) ++i;
    }
    return i;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    m_scene = scene;
    for (Transform* c : m_transform.children()) c->gameObject()->SetSceneRecursive(scene);
}

void GameObject::CollectSubtree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (Transform* c : m_transform.children()) c->gameObject()->CollectSubtree(out);
}

// The component is stored and registered before activation, so its Awake can already find it
// through GetComponent.
void GameObject::Attach(std::unique_ptr<Component> c, unsigned char steps) {
    Component* raw = c.get();
    raw->m_gameObject = this;
    raw->m_steps = steps;
    m_components.push_back(std::move(c));
    World::Get().Register(raw);
    if (m_cachedActive) ActivateComponent(raw);
}

// Out of line because the header just forward-declares Component, so its templates cannot read
// m_destroyed there.
bool GameObject::IsDetached(const Component* c) { return c->m_destroyed; }

void GameObject::DontDestroyOnLoad() {
    GameObject* root = m_transform.root()->gameObject();
    // Calling this on a child logs the warning, and the move still goes ahead for its whole tree.
    if (root != this) Log::Warning("DontDestroyOnLoad only works for root objects: keeping the root of " + name());
    World& w = World::Get();
    Scene* target = w.persistentScene();
    if (root->m_scene == target) return;
    std::vector<GameObject*> subtree;
    root->CollectSubtree(subtree);
    for (auto& owned : root->m_scene->ReleaseMany(subtree)) target->Adopt(std::move(owned));
    root->SetSceneRecursive(target);
}

}  // namespace engine
