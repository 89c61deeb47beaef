#include "engine/ui/UIDrawList.h"

#include <limits>

namespace engine::ui {

void UIDrawList::Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
}

UIDrawCommand& UIDrawList::Current() {
    if (commands.empty()) commands.push_back(UIDrawCommand{kNoTexture, UITextureFormat::RGBA8,
                                                           static_cast<std::uint32_t>(indices.size()), 0});
    return commands.back();
}

void UIDrawList::SetTexture(UITextureId texture, UITextureFormat format, bool opaque) {
    if (!commands.empty()) {
        UIDrawCommand& c = commands.back();
        if (c.texture == texture && c.format == format && c.opaque == opaque) return;
        if (c.indexCount == 0) {  // nothing drawn with the previous one: reuse the slot
            c.texture = texture;
            c.format = format;
            c.opaque = opaque;
            return;
        }
    }
    commands.push_back(UIDrawCommand{texture, format, static_cast<std::uint32_t>(indices.size()), 0, opaque});
}

std::uint32_t UIDrawList::AddVertex(const UIVertex& v) {
    vertices.push_back(v);
    return static_cast<std::uint32_t>(vertices.size() - 1);
}

void UIDrawList::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    UIDrawCommand& cmd = Current();
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
    cmd.indexCount += 3;
}

void UIDrawList::AddQuad(const UIVertex& bl, const UIVertex& tl, const UIVertex& tr, const UIVertex& br) {
    const std::uint32_t a = AddVertex(bl), b = AddVertex(tl), c = AddVertex(tr), d = AddVertex(br);
    // bl -> br -> tr and bl -> tr -> tl are counter-clockwise with y up.
    AddTriangle(a, d, c);
    AddTriangle(a, c, b);
}

void UIDrawList::Append(const UIDrawList& local, const glm::mat4& xform, const glm::vec4& tint) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.reserve(vertices.size() + local.vertices.size());
    for (const UIVertex& v : local.vertices) {
        const glm::vec4 p = xform * glm::vec4(v.position, 0.0f, 1.0f);
        vertices.push_back(UIVertex{glm::vec2(p.x, p.y), v.uv, v.color * tint});
    }
    for (const UIDrawCommand& c : local.commands) {
        if (c.indexCount == 0) continue;
        bool opaque = c.opaque && tint.a >= 1.0f;
        if (opaque) {
            glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
            for (std::uint32_t i = 0; i < c.indexCount; ++i) {
                const glm::vec2 p = vertices[base + local.indices[c.firstIndex + i]].position;
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            opaque = (hi.x - lo.x) * (hi.y - lo.y) >= kMinOpaquePixels;
        }
        SetTexture(c.texture, c.format, opaque);
        UIDrawCommand& cmd = commands.back();
        for (std::uint32_t i = 0; i < c.indexCount; ++i) indices.push_back(base + local.indices[c.firstIndex + i]);
        cmd.indexCount += c.indexCount;
    }
}

}  // namespace engine::ui
