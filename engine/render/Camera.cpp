/*
 * Turns a camera's transform, lens fields and viewport into matrices, and converts points between
 * world, viewport and pixel space. Results are worked out on each call from the current fields and
 * the size of the target or screen, so a change shows at once and repeated calls repeat the work.
 * World points go through the view and then the projection matrix; screen points come back through
 * the inverse of their product. Each camera sits in a shared instance list from construction to
 * destruction, and main() searches that list.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/render/InstanceList.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

Camera::Camera() { InstanceList<Camera>::Add(this); }
Camera::~Camera() { InstanceList<Camera>::Remove(this); }

void Camera::Awake() { World::Get().GetOrAddSystem<RenderSystem>(); }

const std::vector<Camera*>& Camera::all() { return InstanceList<Camera>::all(); }

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : all()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

int Camera::pixelWidth() const {
    const int w = targetTexture ? targetTexture->width() : Screen::width();
    // Adding 0.5 before the cast rounds to the nearest pixel: 540 * 0.5 gives 270. The minimum of
    // 1 keeps aspect() and the divisions in ScreenPointToRay finite for an empty rect.
    return std::max(1, static_cast<int>(static_cast<float>(w) * rect.z + 0.5f));
}

int Camera::pixelHeight() const {
    const int h = targetTexture ? targetTexture->height() : Screen::height();
    return std::max(1, static_cast<int>(static_cast<float>(h) * rect.w + 0.5f));
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Scale is ignored: a scaled camera object must not distort the view.
    const glm::mat4 camToWorld = glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    return glm::inverse(camToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    const float n = std::max(1e-4f, nearClipPlane);
    // Keeps the depth range from collapsing: near 0.3 with far 0.1 gives far 0.301.
    const float f = std::max(n + 1e-3f, farClipPlane);
    if (orthographic) {
        // A half height of 5 on a 540x960 view has aspect 0.5625 and so a half width of 2.8125.
        const float h = orthographicSize, w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, n, f);
    }
    return glm::perspectiveLH_NO(Mathf::Clamp(fieldOfView, 0.01f, 179.0f) * Mathf::Deg2Rad, aspect(), n, f);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * view;
    // In perspective, w is 0 for a point level with the camera, so a tiny value replaces it before
    // the division.
    const float w = std::abs(clip.w) < 1e-8f ? 1e-8f : clip.w;
    // x and y are 0..1 across the view, but z stays the view-space depth in world units, which
    // ScreenToWorldPoint expects back.
    return glm::vec3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return glm::vec3(v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const Ray r = ScreenPointToRay(glm::vec2(screen));
    // z is a distance along the camera's forward axis, not along the ray.
    const glm::vec3 fwd = transform()->forward();
    const float along = glm::dot(r.direction, fwd);
    const float origin = glm::dot(r.origin - transform()->position(), fwd);
    // The ray starts on the near plane, so that distance is taken off first. Near 0.3, depth 10
    // and along 0.5 give t = 9.7 / 0.5 = 19.4.
    const float t = along > 1e-6f ? (screen.z - origin) / along : screen.z;
    return r.GetPoint(t);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::vec2 ndc(screen.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f,
                        screen.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f);
    const glm::mat4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    // The pixel is unprojected at both ends of clip depth; the near point becomes the origin, and
    // the line to the far point the direction.
    glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 b = inv * glm::vec4(ndc, 1.0f, 1.0f);
    a /= a.w;
    b /= b.w;
    Ray r;
    r.origin = glm::vec3(a);
    r.direction = Vec3::Normalized(glm::vec3(b - a));
    return r;
}

}  // namespace engine
