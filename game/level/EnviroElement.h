#pragma once
// The component every decoration template carries: its footprint radius (at scale 1), used to keep
// decorations apart, and its colour variation, which travels to the renderer through the property
// block. The variation is stored on the object and applied again on creation, so a stored
// environment keeps its colours.
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {
class Renderer;
}

namespace Quillo {

class EnviroElement : public engine::Component {
public:
    engine::Ref<engine::Renderer> m_renderer;
    float radius = 1;
    float saturation = 0;
    float hueShift = 0;

    void Awake() override;
    // Stores the variation and writes "_PerRenderSaturation" and "_PerRenderHueShift" (in turns) into
    // the renderer's property block.
    void SetElementPropertyBlock(float s, float h);

private:
    engine::MaterialPropertyBlock m_propBlock;
};

}  // namespace Quillo
