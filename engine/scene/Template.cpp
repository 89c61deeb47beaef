/*
 * Stores named builders and turns them into objects. A Template handle is a bare pointer to a
 * heap-allocated entry owned by the registry, so it survives growth of the list and replacement of
 * the builder, but not Clear. Build and Instantiate create the root first, then run the builder
 * between BeginConstruction and EndConstruction.
 */
#include "engine/scene/Template.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
// Gives handles without an entry something to return by reference.
const std::string kEmpty;
}

const std::string& Template::name() const { return m_entry ? m_entry->name : kEmpty; }
const std::string& Template::className() const { return m_entry ? m_entry->className : kEmpty; }

TemplateRegistry& TemplateRegistry::Get() {
    static TemplateRegistry registry;
    return registry;
}

// Replacing also overwrites the class name, so leaving className out drops the earlier one.
bool TemplateRegistry::Register(std::string name, TemplateBuilder builder, std::string className) {
    if (name.empty() || !builder) {
        Log::Error("TemplateRegistry - a template needs a name and a builder");
        return false;
    }
    for (auto& e : m_entries) {
        if (e->name == name) {
            // Replaced in place so existing Template handles stay valid.
            e->builder = std::move(builder);
            e->className = std::move(className);
            return true;
        }
    }
    auto e = std::make_unique<TemplateEntry>();
    e->name = std::move(name);
    e->className = std::move(className);
    e->builder = std::move(builder);
    m_entries.push_back(std::move(e));
    return true;
}

Template TemplateRegistry::Find(std::string_view name) const {
    for (auto& e : m_entries) {
        if (e->name == name) return Template(e.get());
    }
    return Template();
}

Template TemplateRegistry::FindByClass(std::string_view className) const {
    for (auto& e : m_entries) {
        // Entries without a class are skipped, so an empty query finds nothing.
        if (!e->className.empty() && e->className == className) return Template(e.get());
    }
    return Template();
}

std::vector<std::string> TemplateRegistry::names() const {
    std::vector<std::string> out;
    for (auto& e : m_entries) out.push_back(e->name);
    return out;
}

void TemplateRegistry::Clear() { m_entries.clear(); }

GameObject* Build(std::string name, const TemplateBuilder& builder, Transform* parent) {
    GameObject* root = GameObject::Create(std::move(name), parent);
    World& w = World::Get();
    w.BeginConstruction(root);
    // An empty builder is accepted here and yields a bare object.
    if (builder) builder(*root);
    w.EndConstruction(root);
    return root;
}

GameObject* Instantiate(const Template& t, Transform* parent) {
    if (!t) {
        Log::Error("Instantiate - the template is missing");
        return nullptr;
    }
    return Build(t.name(), t.entry()->builder, parent);
}

GameObject* Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
    if (!t) {
        Log::Error("Instantiate - the template is missing");
        return nullptr;
    }
    GameObject* root = GameObject::Create(t.name(), parent);
    World& w = World::Get();
    w.BeginConstruction(root);
    t.entry()->builder(*root);
    // Set in world space after the builder, so it overrides any root pose given there, and before
    // EndConstruction, so Awake sees the final pose.
    root->transform()->SetPositionAndRotation(position, rotation);
    w.EndConstruction(root);
    return root;
}

}  // namespace engine
