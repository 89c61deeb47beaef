/*
 * Keeps a private copy of the scene's sky material and scrolls it against the camera's rotation.
 * SetupSkybox makes the copy, on each level load and on enable when scrolling is on, and
 * LateUpdate then derives the offsets from the camera's angles and writes them into it. Start
 * separately switches the assigned post-processing components by the configuration.
 */
#include "game/helpers/QuilloCamera.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"

namespace Quillo::Helpers {

void QuilloCamera::Awake() {
    m_camera = GetComponent<engine::Camera>();
    if (!m_camera) engine::Log::Error("QuilloCamera - needs a Camera on " + gameObject()->name());
    // The theme installs its sky on level load; this copies whatever is in place then.
    subscriptions += GameManager::onLevelLoaded.Subscribe([this] { SetupSkybox(); });
}

void QuilloCamera::OnEnable() {
    if (m_camera) m_camera->depthTextureMode = m_renderDepth;
    if (m_offsetSkyboxTexture) {
        m_camera = GetComponent<engine::Camera>();
        SetupSkybox();
    }
}

void QuilloCamera::Start() {
    const GameConfig* config = ApplicationManager::config();
    // A missing configuration counts as post-processing off.
    const bool on = config && config->application.enablePostProcessing;
    if (m_postProcessingVolume) m_postProcessingVolume->SetEnabled(on);
    if (m_postProcessingLayer) m_postProcessingLayer->SetEnabled(on);
}

void QuilloCamera::SetupSkybox() {
    const engine::MaterialPtr& current = engine::RenderSettings::skybox;
    // Before the first theme is applied there is no sky to copy.
    if (!current) return;
    // Copied so that the offsets written each frame do not alter the material that was installed.
    m_skyboxMaterial = std::make_shared<engine::Material>(*current);
    if (!m_skyboxMaterial->HasProperty("_Tiling")) return;
    const glm::vec4 tiling = m_skyboxMaterial->GetVector("_Tiling");
    m_skyboxTextureTiling = {tiling.x, tiling.y};
    engine::RenderSettings::skybox = m_skyboxMaterial;
}

void QuilloCamera::LateUpdate() {
    if (!m_offsetSkyboxTexture || !m_camera || !m_skyboxMaterial) return;
    const float vfov = m_camera->fieldOfView;
    const float aspect = m_camera->aspect();
    if (vfov > 0.0f && aspect > 0.0f) {
        // Converts the vertical field of view to half the horizontal one, in radians. At 90
        // degrees and aspect 1 this is pi/4, so a yaw of 45 with tiling 2 gives an offset of 45 x
        // 2 / 90 = 1.
        const float halfH = std::atan(std::tan(glm::radians(vfov) / 2.0f) * aspect);
        const float yaw = transform()->eulerAngles().y;
        // 114.59156 = 2 x 180 / pi: the horizontal field of view in degrees is halfH x that.
        m_xOffset = yaw * m_skyboxTextureTiling.x / (halfH * 114.59156f);
        float p = transform()->localEulerAngles().x;
        // Euler angles may come as 0 to 360; a slight tilt read as 350 has to count as -10, or the
        // sky would jump by nearly a full turn when the pitch crosses zero.
        if (p > 180.0f) p -= 360.0f;
        m_yOffset = -(p * m_skyboxTextureTiling.y) / vfov;
    }
    // Written every frame: a sky copied on a level load starts from the authored offset.
    WriteOffset();
    if (m_waterfall) {
        const glm::vec4 pre = m_skyboxMaterial->GetVector("_PreOffset");
        // Computed from the total time, not accumulated, so the scroll does not depend on the
        // frame rate; x is kept.
        m_skyboxMaterial->SetVector(
            "_PreOffset", {pre.x, static_cast<float>(engine::Time::time()) * m_waterfallSpeed, 0.0f, 0.0f});
    }
}

void QuilloCamera::SetXOffset(float value) {
    // While scrolling is active, LateUpdate replaces a value set here with the one from the
    // camera.
    if (value == m_xOffset) return;
    m_xOffset = value;
    WriteOffset();
}

void QuilloCamera::SetYOffset(float value) {
    if (value == m_yOffset) return;
    m_yOffset = value;
    WriteOffset();
}

void QuilloCamera::WriteOffset() {
    // Both offsets share one vector, so changing either rewrites the pair.
    if (m_skyboxMaterial) m_skyboxMaterial->SetVector("_Offset", {m_xOffset, m_yOffset, 0.0f, 0.0f});
}

}  // namespace Quillo::Helpers
