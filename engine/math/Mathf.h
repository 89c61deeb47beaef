#pragma once
// Math conventions on GLM: Y up, Z forward, a positive yaw turns +Z toward +X; Euler angles in
// degrees, applied Z first, then X, then Y (yaw last). Colours are glm::vec4 with 0..1 floats.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Color = glm::vec4;

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.17549435e-38f;

float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);  // clamped; 0 when a == b
float LerpAngle(float a, float b, float t);
float Repeat(float t, float length);
float PingPong(float t, float length);
float DeltaAngle(float current, float target);  // shortest signed difference in degrees
float MoveTowards(float current, float target, float maxDelta);
float Sign(float v);  // 1 for v >= 0, else -1
bool Approximately(float a, float b);
// Critically damped approach toward target; velocity is carried between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = 1e30f);
int FloorToInt(float v);
int RoundToInt(float v);  // halves round to even
int CeilToInt(float v);
}  // namespace Mathf

namespace Vec3 {
inline const glm::vec3 zero{0, 0, 0};
inline const glm::vec3 one{1, 1, 1};
inline const glm::vec3 up{0, 1, 0};
inline const glm::vec3 down{0, -1, 0};
inline const glm::vec3 forward{0, 0, 1};
inline const glm::vec3 back{0, 0, -1};
inline const glm::vec3 right{1, 0, 0};
inline const glm::vec3 left{-1, 0, 0};

glm::vec3 Normalized(const glm::vec3& v);  // zero for tiny vectors
float Angle(const glm::vec3& from, const glm::vec3& to);  // degrees, 0..180
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta);
glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal);
glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength);
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);  // t clamped
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime, float maxSpeed = 1e30f);
}  // namespace Vec3

namespace Quat {
inline const glm::quat identity{1, 0, 0, 0};
glm::quat Euler(const glm::vec3& degrees);
glm::quat Euler(float x, float y, float z);
glm::vec3 ToEuler(const glm::quat& q);  // each angle in [0, 360)
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);  // t clamped
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
float Angle(const glm::quat& a, const glm::quat& b);  // degrees
}  // namespace Quat

}  // namespace engine
