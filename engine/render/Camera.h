#pragma once
// A camera: perspective (vertical field of view) or orthographic (half height), near and far
// planes, what it clears to, which layers it sees, and where it draws (the screen or a
// RenderTexture). Cameras look along their transform's +Z; the world is left-handed.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0, 0, 1};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    // Bit per layer; the default sees everything.
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    // Cameras draw in ascending depth; later ones draw over earlier ones.
    float depth = 0.0f;
    // Keeps a copy of the opaque depth for shaders that need it (water shore colour).
    bool depthTextureMode = false;
    RenderTexturePtr targetTexture;
    // Normalised viewport rectangle (x, y, width, height), origin bottom-left.
    glm::vec4 rect{0, 0, 1, 1};

    // Size in pixels of what the camera draws into (its target or the screen, times rect).
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;  // GL clip space, z in -1..1

    // Screen points are pixels of the target, origin bottom-left; z is the distance along forward.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    // The enabled camera tagged "MainCamera", else the first enabled camera, or null.
    static Camera* main();
    static const std::vector<Camera*>& all();

    // Makes sure the world has a render system (the null backend until a platform installs GL).
    void Awake() override;
};

}  // namespace engine
