/*
 * Each frame, after the Update calls, brings the gate's dressing in line with its portal. The
 * portal's own label and window are the source: text is copied to the depth layers, the label's
 * holder is rescaled, and glints and frame colours follow the window.
 */
#include "content/elements/PortalOperationLook.h"

#include <algorithm>

#include <glm/vec3.hpp>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "game/elements/OperationPortal.h"

namespace Quillo::Content {

void PortalOperationLook::LateUpdate() {
    OperationPortal* p = portal.get();
    if (!p) return;
    const engine::TextMesh* label = p->m_operationText.get();
    for (const auto& layer : depthLayers) {
        if (engine::TextMesh* t = layer.get(); t && label && t->text != label->text) t->text = label->text;
    }
    if (engine::GameObject* holder = labelHolder.get()) {
        // The label keeps its own size however the gate is stretched, and shrinks only to fit inside
        // its gate: side-by-side gates never run their labels together.
        const glm::vec3 s = p->transform()->localScale();
        engine::TextMesh* text = p->m_operationText.get();
        float fit = 1.0f;
        if (text) {
            // Rebuilt first so that size() measures the current text.
            text->BuildMesh();
            const float width = text->size().x;
            if (width > 0.0f) fit = std::min(1.0f, s.x * labelWidthShare / width);
        }
        // Dividing by the gate's scale cancels its stretch. With s.x = 2 and a label 2.5 wide, fit
        // is 1.68 / 2.5 = 0.672 and the holder's x scale 0.336.
        if (s.x > 0.0f && s.y > 0.0f) holder->transform()->SetLocalScale(glm::vec3(fit / s.x, fit / s.y, 1.0f));
    }
    if (engine::MeshRenderer* window = p->m_portalWindow.get()) {
        for (const auto& glint : windowGlints) {
            if (engine::MeshRenderer* r = glint.get()) r->SetEnabled(window->enabled());
        }
        const EOperationType type = p->operationType();
        const bool gain = type == EOperationType::Multiplication || type == EOperationType::Addition;
        const glm::vec4 c = gain ? gainColor : lossColor;
        // Writes blocks only when the window's colour differs, so frame parts are retinted only
        // together with the window.
        if (window->propertyBlock().FindColor("_Color") != c) {
            engine::MaterialPropertyBlock block;
            block.SetColor("_Color", c);
            window->SetPropertyBlock(block);
            for (const auto& part : frameTint) {
                if (engine::MeshRenderer* r = part.get()) r->SetPropertyBlock(block);
            }
        }
    }
}

}  // namespace Quillo::Content
