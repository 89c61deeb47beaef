/*
 * Holds a scene's objects in one flat owning list. Parent links live in the transforms, so a
 * subtree is released and adopted object by object. The caller updates each object's own scene
 * pointer.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/scene/GameObject.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : m_name(std::move(name)), m_buildIndex(buildIndex) {}
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (auto& o : m_objects) {
        if (!o->transform()->parent() && !o->m_destroyed) roots.push_back(o.get());
    }
    return roots;
}

void Scene::Adopt(std::unique_ptr<GameObject> go) {
    if (go) m_objects.push_back(std::move(go));
}

// Dropping the result destroys the object; null means it was not in this scene.
std::unique_ptr<GameObject> Scene::Release(GameObject* go) {
    auto it = std::find_if(m_objects.begin(), m_objects.end(), [&](auto& p) { return p.get() == go; });
    if (it == m_objects.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    m_objects.erase(it);
    return out;
}

}  // namespace engine

namespace engine {
std::vector<std::unique_ptr<GameObject>> Scene::ReleaseMany(const std::vector<GameObject*>& objects) {
    std::vector<std::unique_ptr<GameObject>> out;
    if (objects.size() == 1) {
        if (auto o = Release(objects.front())) out.push_back(std::move(o));
        return out;
    }
    // Splits the list in one pass, keeping scene order on both sides: from [A, B, C, D], asking
    // for D and B returns [B, D] and leaves [A, C].
    const std::unordered_set<GameObject*> wanted(objects.begin(), objects.end());
    std::vector<std::unique_ptr<GameObject>> kept;
    kept.reserve(m_objects.size());
    for (auto& o : m_objects) (wanted.count(o.get()) ? out : kept).push_back(std::move(o));
    m_objects = std::move(kept);
    return out;
}
}  // namespace engine
