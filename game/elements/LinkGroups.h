#pragma once
// Elements that stand side by side as one choice (portals, brick walls) share a link group: the
// whole-number part of their track distance. Reaching one of them spends the whole group. A linker
// component keeps the groups of a level; it lives on the first linked element created and a new one
// starts when that object is gone.
#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"

namespace Quillo {

template <typename T>
class LinkGroups {
public:
    // Truncated toward zero: 40.2 and 40.9 share group 40.
    static int GroupOf(float positionZ) { return static_cast<int>(positionZ); }

    // Creates the group's list on first use.
    void Add(T* element, int index) { m_groups[index].emplace_back(element); }
    // The group's list, or an empty one.
    std::vector<engine::Ref<T>> Get(int index) const {
        auto it = m_groups.find(index);
        return it == m_groups.end() ? std::vector<engine::Ref<T>>{} : it->second;
    }
    const std::map<int, std::vector<engine::Ref<T>>>& groups() const { return m_groups; }

private:
    std::map<int, std::vector<engine::Ref<T>>> m_groups;
};

// The live linker of type L (with a static engine::Ref<L> Instance), created on `owner` when none
// is alive.
template <typename L>
L* EnsureLinker(engine::GameObject& owner) {
    if (!L::Instance) L::Instance = owner.AddComponent<L>();
    return L::Instance.get();
}

}  // namespace Quillo
