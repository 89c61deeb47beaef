#pragma once
// A loaded scene owns its game objects. Scenes are registered by name and build index with a
// builder that creates their content; the world loads one active scene at a time, plus the
// scene of objects kept across loads.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    int buildIndex() const { return m_buildIndex; }
    std::vector<GameObject*> GetRootGameObjects() const;
    std::size_t objectCount() const { return m_objects.size(); }

private:
    friend class GameObject;
    friend class World;
    void Adopt(std::unique_ptr<GameObject> go);
    std::unique_ptr<GameObject> Release(GameObject* go);
    // Releases several objects in one pass over the scene.
    std::vector<std::unique_ptr<GameObject>> ReleaseMany(const std::vector<GameObject*>& objects);

    std::string m_name;
    int m_buildIndex;
    std::vector<std::unique_ptr<GameObject>> m_objects;  // every object of the scene, roots and children
};

using SceneBuilder = std::function<void()>;

}  // namespace engine
