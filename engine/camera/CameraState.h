#pragma once
// What a virtual camera asks the real camera to be, and how two such states blend.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct LensSettings {
    float fieldOfView = 60.0f;  // vertical, degrees
    float orthographicSize = 10.0f;
    float nearClipPlane = 0.1f;
    float farClipPlane = 5000.0f;
};

struct CameraState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    LensSettings lens;

    // weight 0 gives a, 1 gives b.
    static CameraState Lerp(const CameraState& a, const CameraState& b, float weight);
};

struct CameraBlendDefinition {
    enum class Style { Cut, EaseInOut, Linear, EaseIn, EaseOut };
    Style style = Style::EaseInOut;
    float time = 0.5f;  // seconds

    // Blend weight at normalised progress t (0..1).
    float Evaluate(float t) const;
    bool isCut() const { return style == Style::Cut || time <= 0.0f; }
};

}  // namespace engine
