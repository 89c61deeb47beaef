#pragma once
// Handle of one tween of a value (see TweenHandle for the shared part).
#include <glm/fwd.hpp>

#include "engine/tween/TweenHandle.h"

namespace engine {

class Tween : public TweenHandle<Tween> {
public:
    using TweenHandle::TweenHandle;

    // The end value is read as a change from the start value. Before the tween starts.
    Tween& SetRelative(bool relative = true);
    // Runs from the end value given at creation (with `relative`: the current value plus it)
    // to the current value. The target is set to the from value at once.
    Tween& From(bool relative = false);
    // The same with an explicit from value; it must be of the tween's value type.
    Tween& FromValue(float value, bool relative = false);
    Tween& FromValue(const glm::vec2& value, bool relative = false);
    Tween& FromValue(const glm::vec3& value, bool relative = false);
    Tween& FromValue(const glm::vec4& value, bool relative = false);
    Tween& FromValue(const glm::quat& value, bool relative = false);

private:
    template <typename T>
    Tween& FromTyped(const T& value, bool relative);
};

}  // namespace engine
