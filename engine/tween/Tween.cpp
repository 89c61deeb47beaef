/*
 * Adds the settings that make sense only for a tween of a value: relative end values and running
 * from a value. The node does the work and reports whether it can; a live node that can't gets a
 * warning, while a dead handle stays silent.
 */
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/tween/detail/ValueTweener.h"

namespace engine {

Tween& Tween::SetRelative(bool relative) {
    if (auto n = Live(); n && !n->SetRelative(relative)) Log::Warning("Tween: SetRelative needs a tween of a value");
    return *this;
}

Tween& Tween::From(bool relative) {
    if (auto n = Live(); n && !n->ApplyFrom(relative)) Log::Warning("Tween: From needs a tween of a value");
    return *this;
}

// Can stay in this source file because the FromValue overloads below are what instantiate it, one
// per value type.
template <typename T>
Tween& Tween::FromTyped(const T& value, bool relative) {
    auto n = Live();
    if (!n) return *this;
    // The node's type must match T exactly: a float given to a tween of a vec3 fails the cast and
    // leaves the tween unchanged.
    if (auto* v = dynamic_cast<detail::ValueTweener<T>*>(n.get())) {
        v->ApplyFromValue(value, relative);
    } else {
        Log::Warning("Tween: FromValue of a different type than the tween's value is ignored");
    }
    return *this;
}

Tween& Tween::FromValue(float value, bool relative) { return FromTyped(value, relative); }
Tween& Tween::FromValue(const glm::vec2& value, bool relative) { return FromTyped(value, relative); }
Tween& Tween::FromValue(const glm::vec3& value, bool relative) { return FromTyped(value, relative); }
Tween& Tween::FromValue(const glm::vec4& value, bool relative) { return FromTyped(value, relative); }
Tween& Tween::FromValue(const glm::quat& value, bool relative) { return FromTyped(value, relative); }

}  // namespace engine
