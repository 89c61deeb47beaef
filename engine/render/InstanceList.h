#pragma once
// Every live instance of a component type, in creation order. Components join in their
// constructor and leave in their destructor, so subclasses overriding OnEnable cannot drop out;
// users check isActiveAndEnabled() themselves.
#include <algorithm>
#include <vector>

namespace engine {

template <typename T>
class InstanceList {
public:
    static void Add(T* t) { items().push_back(t); }
    static void Remove(T* t) {
        auto& v = items();
        auto it = std::find(v.begin(), v.end(), t);
        if (it != v.end()) v.erase(it);
    }
    static const std::vector<T*>& all() { return items(); }

private:
    static std::vector<T*>& items() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace engine
