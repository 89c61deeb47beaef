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
        const glm::vec3 s = p->transform()->localScale();
        const float m = std::min(s.x, s.y);
        if (s.x > 0.0f && s.y > 0.0f) holder->transform()->SetLocalScale(glm::vec3(m / s.x, m / s.y, 1.0f));
    }
    if (engine::MeshRenderer* window = p->m_portalWindow.get()) {
        for (const auto& glint : windowGlints) {
            if (engine::MeshRenderer* r = glint.get()) r->SetEnabled(window->enabled());
        }
        const EOperationType type = p->operationType();
        const bool gain = type == EOperationType::Multiplication || type == EOperationType::Addition;
        const glm::vec4 c = gain ? gainColor : lossColor;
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
