#pragma once
// Every live instance of a component type, in creation order. Components join in their
// constructor and leave in their destructor, so subclasses overriding OnEnable cannot drop out;
// users check isActiveAndEnabled() themselves.
#include <algorithm>
#include <iterator>
#include <vector>

namespace engine {

template <typename T>
class InstanceList {
public:
    static void Add(T* t) { items().push_back(t); }
    static void Remove(T* t) {
        // From the back: what goes first is mostly what came last (a model's parts merged away, a
        // level's newest objects).
        auto& v = items();
        auto it = std::find(v.rbegin(), v.rend(), t);
        if (it != v.rend()) v.erase(std::next(it).base());
    }
    static const std::vector<T*>& all() { return items(); }

private:
    static std::vector<T*>& items() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace engine
