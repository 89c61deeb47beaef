/*
 * Mixes two camera states and shapes blend progress into a weight; CameraBrain passes the result
 * of Evaluate to Lerp.
 */
#include "engine/camera/CameraState.h"

#include "engine/math/Mathf.h"

namespace engine {

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float weight) {
    // Clamping here keeps the unclamped lens interpolation below between a and b.
    const float w = Mathf::Clamp01(weight);
    CameraState s;
    s.position = glm::mix(a.position, b.position, w);
    s.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, w));
    s.lens.fieldOfView = Mathf::LerpUnclamped(a.lens.fieldOfView, b.lens.fieldOfView, w);
    s.lens.orthographicSize = Mathf::LerpUnclamped(a.lens.orthographicSize, b.lens.orthographicSize, w);
    s.lens.nearClipPlane = Mathf::LerpUnclamped(a.lens.nearClipPlane, b.lens.nearClipPlane, w);
    s.lens.farClipPlane = Mathf::LerpUnclamped(a.lens.farClipPlane, b.lens.farClipPlane, w);
    return s;
}

float CameraBlendDefinition::Evaluate(float t) const {
    // Overshooting progress counts as 1, so a blend ends exactly on its target. At t = 0.25,
    // EaseIn gives 0.0625, EaseOut 0.4375 and EaseInOut 0.15625.
    t = Mathf::Clamp01(t);
    switch (style) {
        case Style::Cut: return 1.0f;
        case Style::Linear: return t;
        case Style::EaseIn: return t * t;
        case Style::EaseOut: return 1.0f - (1.0f - t) * (1.0f - t);
        case Style::EaseInOut: return t * t * (3.0f - 2.0f * t);
    }
    return t;
}

}  // namespace engine
