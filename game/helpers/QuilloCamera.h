#pragma once
// The main camera's own settings: the depth texture, the post-processing switch, and a sky that
// stays put in the world. The sky shader is drawn in screen space, so this component scrolls a
// copy of the scene's sky material ("_Offset") with the camera's yaw and pitch, one field of view
// per tiling unit, and for a waterfall also down over time ("_PreOffset").
#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class Material;
}  // namespace engine

namespace Quillo::Helpers {

class QuilloCamera : public engine::Component {
public:
    // Authored. Post-processing has no components of its own yet: whatever is assigned here is
    // enabled exactly when the configuration asks for post-processing.
    engine::Ref<engine::Component> m_postProcessingVolume;
    engine::Ref<engine::Component> m_postProcessingLayer;
    bool m_renderDepth = true;
    bool m_offsetSkyboxTexture = false;
    bool m_waterfall = false;
    float m_waterfallSpeed = 0.0f;  // texture units per second

    // Copies the scene's sky material; the copy becomes the scene's sky only when it has "_Tiling".
    void SetupSkybox();

    float XOffset() const { return m_xOffset; }
    float YOffset() const { return m_yOffset; }
    // A different value is written to the sky's "_Offset" at once.
    void SetXOffset(float value);
    void SetYOffset(float value);

    const std::shared_ptr<engine::Material>& skyboxMaterial() const { return m_skyboxMaterial; }
    glm::vec2 skyboxTextureTiling() const { return m_skyboxTextureTiling; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    // After the updates, so the camera has been placed for the frame as far as components can see.
    void LateUpdate() override;

private:
    void WriteOffset();

    std::shared_ptr<engine::Material> m_skyboxMaterial;
    engine::Ref<engine::Camera> m_camera;
    glm::vec2 m_skyboxTextureTiling{0.0f};  // stays 0 (no scrolling) until a sky with "_Tiling" is seen
    float m_xOffset = 0.0f;
    float m_yOffset = 0.0f;
};

}  // namespace Quillo::Helpers
