/*
 * Start applies the look to the object this one hangs under and records each change as it makes
 * it; OnDestroy walks those records to undo them. Names that match nothing on the body are
 * skipped.
 */
#include "content/items/OutfitLook.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Quillo::Content {

void OutfitLook::Start() {
    engine::Transform* body = transform()->parent();
    if (!body) return;
    for (const Tint& t : tints) {
        engine::Transform* part = body->Find(t.path);
        auto* renderer = part ? part->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
        if (!renderer) continue;
        engine::MaterialPropertyBlock block;
        renderer->GetPropertyBlock(block);
        // Saved before the new colours go in, because OnDestroy hands this block back.
        m_tinted.emplace_back(renderer, block);
        block.SetColor("_Color", t.color);
        // The shadow is 62% of the tint with alpha kept: a red of 0.5 gives 0.31.
        block.SetColor("_ShadowColor", glm::vec4(glm::vec3(t.color) * 0.62f, t.color.a));
        renderer->SetPropertyBlock(block);
    }
    for (const std::string& path : hidden) {
        engine::Transform* part = body->Find(path);
        // A part that was already off is not recorded, so OnDestroy won't switch it on.
        if (!part || !part->gameObject()->activeSelf()) continue;
        part->gameObject()->SetActive(false);
        m_hiddenObjects.emplace_back(part->gameObject());
    }
    for (const Piece& p : pieces) {
        engine::Transform* bone = p.bone.empty() ? nullptr : body->Find(p.bone);
        if (!bone || !p.part) continue;
        p.part->transform()->SetParent(bone, false);
        // Under a bone the piece hangs from the character, so OnDestroy has to destroy it by
        // itself.
        m_movedPieces.push_back(p.part);
    }
}

void OutfitLook::OnDestroy() {
    for (auto& [renderer, before] : m_tinted) {
        if (renderer) renderer->SetPropertyBlock(before);
    }
    for (auto& go : m_hiddenObjects) {
        if (go) go->SetActive(true);
    }
    for (auto& go : m_movedPieces) {
        if (go) engine::Object::Destroy(go.get());
    }
}

}  // namespace Quillo::Content
