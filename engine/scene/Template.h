#pragma once
// Template objects: named builder functions that fill a fresh root object. Instantiate runs the
// builder with lifecycle callbacks held back, then wakes the whole new hierarchy at once, so every
// component sees its fields already set in Awake.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;
class Transform;

using TemplateBuilder = std::function<void(GameObject& root)>;

struct TemplateEntry {
    std::string name;
    std::string className;  // full class name of the template's main component, "" if none
    TemplateBuilder builder;
};

// A reference to a registered template; empty when it names nothing.
class Template {
public:
    Template() = default;
    explicit Template(const TemplateEntry* e) : m_entry(e) {}
    explicit operator bool() const { return m_entry != nullptr; }
    const std::string& name() const;
    const std::string& className() const;
    const TemplateEntry* entry() const { return m_entry; }
    friend bool operator==(const Template& a, const Template& b) { return a.m_entry == b.m_entry; }

private:
    const TemplateEntry* m_entry = nullptr;
};

class TemplateRegistry {
public:
    static TemplateRegistry& Get();
    // Registers or replaces a template. Returns false (and logs) on an empty name.
    bool Register(std::string name, TemplateBuilder builder, std::string className = "");
    Template Find(std::string_view name) const;
    // First template whose main component class has exactly this full name.
    Template FindByClass(std::string_view className) const;
    std::vector<std::string> names() const;
    void Clear();

private:
    std::vector<std::unique_ptr<TemplateEntry>> m_entries;
};

GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
// Builds an object from a one-off builder with the same held-back lifecycle as a template.
GameObject* Build(std::string name, const TemplateBuilder& builder, Transform* parent = nullptr);

}  // namespace engine
