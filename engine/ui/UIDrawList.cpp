/*
 * Collects triangles into batches and merges one list into another while keeping the number of
 * draw calls low. SetTexture decides whether the next triangles continue the last command or open
 * a new one, and the other methods add indices to the end of that command, so a command's indices
 * are contiguous. Append maps a local list's vertices first, then measures its commands on the
 * mapped positions to choose texture and opacity. The white region is shared by every list, and
 * m_lastIsSmallPlain carries the merging state from one Append to the next.
 */
#include "engine/ui/UIDrawList.h"

#include <limits>

namespace engine::ui {

namespace {
struct WhiteRegion {
    UITextureId texture = kNoTexture;
    UITextureFormat format = UITextureFormat::RGBA8;
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
};
// While its texture is kNoTexture, Append moves no plain command to a texture.
WhiteRegion g_white;
}  // namespace

void UIDrawList::SetWhiteRegion(UITextureId texture, UITextureFormat format, glm::vec2 uvMin, glm::vec2 uvMax) {
    g_white = WhiteRegion{texture, format, uvMin, uvMax};
}

void UIDrawList::Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
    m_lastIsSmallPlain = false;
}

UIDrawCommand& UIDrawList::Current() {
    if (commands.empty()) commands.push_back(UIDrawCommand{kNoTexture, UITextureFormat::RGBA8,
                                                           static_cast<std::uint32_t>(indices.size()), 0});
    return commands.back();
}

void UIDrawList::SetTexture(UITextureId texture, UITextureFormat format, bool opaque) {
    m_lastIsSmallPlain = false;
    if (!commands.empty()) {
        UIDrawCommand& c = commands.back();
        if (c.DrawsLike({texture, format, 0, 0, opaque})) return;
        // Its firstIndex still holds, since no index was added after the command was made.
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
    // Triangles added here are not measured, so Append must not give their command a texture
    // later.
    m_lastIsSmallPlain = false;
    // Fetched before the indices go in: a command created here takes its firstIndex from the
    // current end.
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
    // Local indices count from 0, so each is shifted by this: with 40 vertices already present,
    // local index 2 becomes 42.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.reserve(vertices.size() + local.vertices.size());
    for (const UIVertex& v : local.vertices) {
        const glm::vec4 p = xform * glm::vec4(v.position, 0.0f, 1.0f);
        vertices.push_back(UIVertex{glm::vec2(p.x, p.y), v.uv, v.color * tint});
    }
    for (const UIDrawCommand& c : local.commands) {
        if (c.indexCount == 0) continue;
        bool opaque = c.opaque && tint.a >= 1.0f;
        bool smallPlain = false;
        if (opaque || c.texture == kNoTexture) {
            glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
            bool white = g_white.texture != kNoTexture;
            for (std::uint32_t i = 0; i < c.indexCount; ++i) {
                const UIVertex& v = vertices[base + local.indices[c.firstIndex + i]];
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
                white = white && glm::all(glm::greaterThanEqual(v.uv, g_white.uvMin)) && glm::all(glm::lessThanEqual(v.uv, g_white.uvMax));
            }
            // The box surrounds the whole command, not each triangle: 100 x 100 gives 10000, under
            // 16384, so it is small; 128 x 128 is not.
            const bool small = (hi.x - lo.x) * (hi.y - lo.y) < kMinOpaquePixels;
            opaque = opaque && !small;
            smallPlain = c.texture == kNoTexture && small && white;
        }
        UITextureId texture = c.texture;
        UITextureFormat format = c.format;
        const bool whiteTexture = g_white.texture != kNoTexture && texture == g_white.texture && format == g_white.format;
        // An empty last command counts as none, because SetTexture will reuse its slot.
        UIDrawCommand* last = commands.empty() || commands.back().indexCount == 0 ? nullptr : &commands.back();
        if (smallPlain && last && last->texture == g_white.texture && last->format == g_white.format && !last->opaque) {
            // Sampling white gives the plain colour: stay in the texture's draw call.
            texture = g_white.texture;
            format = g_white.format;
        } else if (whiteTexture && !opaque && last && m_lastIsSmallPlain) {
            last->texture = texture;  // the small plain ones before draw the same with the texture
            last->format = format;
        }
        const bool continues = last && last->texture == texture && last->format == format && last->opaque == opaque;
        // Saved because SetTexture clears the flag. SetTexture may also grow `commands`, so `last`
        // must not be used after it.
        const bool lastWasSmallPlain = m_lastIsSmallPlain;
        SetTexture(texture, format, opaque);
        // Joining a plain command that holds anything else keeps the flag false; otherwise a later
        // white-texture command would retexture those triangles too.
        m_lastIsSmallPlain = smallPlain && texture == kNoTexture && (!continues || lastWasSmallPlain);
        UIDrawCommand& cmd = commands.back();
        for (std::uint32_t i = 0; i < c.indexCount; ++i) indices.push_back(base + local.indices[c.firstIndex + i]);
        cmd.indexCount += c.indexCount;
    }
}

}  // namespace engine::ui
