#pragma once
// Scene singleton base: the first live component of a kind becomes `instance`; a later one destroys
// its own object. Nothing clears `instance`: a destroyed instance reads as absent, so the first
// component of a newly loaded scene takes its place.
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Quillo {

template <typename T>
class Singleton : public engine::Component {
public:
    static inline engine::Ref<T> instance;
    static T* Instance() { return instance.get(); }

    void Awake() override {
        if (instance) {
            m_duplicate = true;
            Destroy(gameObject());
            return;
        }
        instance = static_cast<T*>(this);
    }

protected:
    // True for a second instance whose object is on its way out; derived creation stops there.
    bool isDuplicate() const { return m_duplicate; }

private:
    bool m_duplicate = false;
};

}  // namespace Quillo
