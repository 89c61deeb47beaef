#pragma once
// A node of the scene: name, active flag, layer, tag, a transform and its components.
// Game objects belong to a scene, which owns them; create them with GameObject::Create.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/ComponentStep.h"
#include "engine/scene/Transform.h"

namespace engine {

class Component;
class Scene;

class GameObject : public Object {
public:
    // Creates an active object under `parent` (or at the root of the active scene).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // First live object of that name in any loaded scene, or null.
    static GameObject* Find(std::string_view name);

    ~GameObject() override;

    Transform* transform() { return &m_transform; }
    const Transform* transform() const { return &m_transform; }
    Scene* scene() const { return m_scene; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    int layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }
    // This object and everything under it (what a camera that sees one layer shows whole).
    void SetLayerRecursively(int layer);
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }

    // Adds a component constructed from `args`. On an active object Awake and OnEnable run
    // before this returns; on an inactive one they wait for its activation.
    template <typename T, typename... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c), StepsOf<T>());
        return raw;
    }

    // The steps class T overrides, decided from its type: a class that inherits a step from the
    // base takes no part in it. One that reaches an override of a middle class (PushButton through
    // Button) does. When the member cannot be named (an overload, a private override) the step is
    // assumed.
    template <typename T>
    static constexpr unsigned char StepsOf() {
        using Plain = void (Component::*)();
        unsigned char steps = 0;
        if constexpr (!requires { &T::FixedUpdate; }) steps |= kStepFixedUpdate;
        else if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Plain>) steps |= kStepFixedUpdate;
        if constexpr (!requires { &T::Update; }) steps |= kStepUpdate;
        else if constexpr (!std::is_same_v<decltype(&T::Update), Plain>) steps |= kStepUpdate;
        if constexpr (!requires { &T::LateUpdate; }) steps |= kStepLateUpdate;
        else if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Plain>) steps |= kStepLateUpdate;
        return steps;
    }

    template <typename T>
    T* GetComponent() const {
        for (auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDetached(c.get())) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDetached(c.get())) out.push_back(t);
        }
        return out;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : m_transform.children()) {
            if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->m_transform.parent() ? g->m_transform.parent()->gameObject() : nullptr) {
            if (T* t = g->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Keeps this object (it must be a root) when the active scene is replaced.
    void DontDestroyOnLoad();

private:
    friend class World;
    friend class Scene;
    friend class Transform;
    friend class Component;
    GameObject(std::string name, Scene* scene);

    void Attach(std::unique_ptr<Component> c, unsigned char steps);
    static bool IsDetached(const Component* c);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : m_transform.children()) child->gameObject()->CollectInChildren<T>(out, includeInactive);
    }
    // Recomputes activeInHierarchy below this object and runs the enable/disable callbacks.
    void PropagateActivation();
    void ActivateComponent(Component* c);
    void OnParentChanged(bool wasActive);
    int RootIndex() const;
    void SetSceneRecursive(Scene* scene);
    void CollectSubtree(std::vector<GameObject*>& out);

    Transform m_transform;
    Scene* m_scene;
    std::vector<std::unique_ptr<Component>> m_components;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_cachedActive = false;    // activeInHierarchy as last propagated
    bool m_underConstruction = false;  // a template or scene being built: callbacks wait
    bool m_destroyPending = false;
    bool m_destroyed = false;
};

}  // namespace engine
