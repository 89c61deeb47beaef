/*
 * Applies a decoration's stored saturation and hue shift to its renderer on waking and whenever
 * they change.
 */
#include "game/level/EnviroElement.h"

#include "engine/render/MeshRenderer.h"

namespace Quillo {

void EnviroElement::Awake() {
    if (!m_renderer) m_renderer = GetComponent<engine::Renderer>();
    if (m_renderer) SetElementPropertyBlock(saturation, hueShift);
}

void EnviroElement::SetElementPropertyBlock(float s, float h) {
    saturation = s;
    hueShift = h;
    if (!m_renderer) return;
    // Starts from the renderer's current block, so properties other than these two survive the
    // write back.
    m_renderer->GetPropertyBlock(m_propBlock);
    m_propBlock.SetFloat("_PerRenderSaturation", s);
    m_propBlock.SetFloat("_PerRenderHueShift", h);
    m_renderer->SetPropertyBlock(m_propBlock);
}

}  // namespace Quillo
