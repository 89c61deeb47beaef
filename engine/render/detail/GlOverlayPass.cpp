/*
 * Draws the UI draw lists over the screen with OpenGL. Init sets up one vertex array with a vertex
 * and an index buffer, which Upload refills for CoverDepth and for each list in Draw. CoverDepth
 * writes the nearest depth under opaque UI, so that scene pixels drawn afterwards with a less-than
 * test fail there; Draw paints the lists in order over the result. Init has to come before the
 * other two.
 */
#include "engine/render/detail/GlOverlayPass.h"

#include <glm/glm.hpp>

#include "engine/ui/UIDrawList.h"

namespace engine::gl {

// Eight floats of 4 bytes: 2 for position, 2 for uv, 4 for colour, matching the attribute sizes
// given in Init.
static_assert(sizeof(ui::UIVertex) == 32, "UI vertices are read as packed floats");

OverlayPass::~OverlayPass() {
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
    if (m_vbo) glDeleteBuffers(1, &m_vbo);
    if (m_ibo) glDeleteBuffers(1, &m_ibo);
}

void OverlayPass::Init() {
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glGenBuffers(1, &m_ibo);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    // The index buffer binding is part of the vertex array's state, so it is made while m_vao is
    // bound; glVertexAttribPointer likewise records the array buffer bound at that moment.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ui::UIVertex), reinterpret_cast<void*>(offsetof(ui::UIVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ui::UIVertex), reinterpret_cast<void*>(offsetof(ui::UIVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ui::UIVertex), reinterpret_cast<void*>(offsetof(ui::UIVertex, color)));
    glBindVertexArray(0);
}

// The caller has to bind m_vao first, or the index buffer binding of some other vertex array would
// be used.
void OverlayPass::Upload(const std::vector<ui::UIVertex>& vertices, const std::vector<std::uint32_t>& indices) {
    const std::size_t vb = vertices.size() * sizeof(ui::UIVertex), ib = indices.size() * sizeof(std::uint32_t);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    if (vb > m_vboBytes) {
        // Half as much again is set aside, so growing UI does not reallocate each frame: 1000
        // bytes needed reserves 1500, and 1400 later fits.
        m_vboBytes = vb + vb / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vboBytes), nullptr, GL_DYNAMIC_DRAW);
    }
    if (vb > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), vertices.data());
    if (ib > m_iboBytes) {
        m_iboBytes = ib + ib / 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_iboBytes), nullptr, GL_DYNAMIC_DRAW);
    }
    if (ib > 0) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), indices.data());
}

// Works on the framebuffer the caller has bound, and has to run after its depth is cleared and
// before the scene is drawn.
void OverlayPass::CoverDepth(const std::vector<ui::UIDrawList>& lists, int screenW, int screenH) {
    m_cover.clear();
    for (const ui::UIDrawList& l : lists) {
        // A canvas laid out for another size is drawn, but not relied on here.
        if (!l.LaidOutFor(glm::vec2(screenW, screenH))) continue;
        for (const ui::UIDrawCommand& c : l.commands) {
            if (!c.opaque) continue;
            // Indices are resolved into plain triangles, since each list counts its own from zero;
            // one glDrawArrays then covers all lists.
            for (std::uint32_t i = 0; i < c.indexCount; ++i) m_cover.push_back(l.vertices[l.indices[c.firstIndex + i]]);
        }
    }
    if (m_cover.empty() || !m_programs.Ensure(Kind::OverlaySolid)) return;
    const Program& p = m_programs[Kind::OverlaySolid];
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    Upload(m_cover, {});
    glUseProgram(p.id);
    glUniform2f(p.loc.screenSize, static_cast<float>(screenW), static_cast<float>(screenH));
    glViewport(0, 0, screenW, screenH);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Depth is written only while the depth test is enabled, so the test stays on and GL_ALWAYS
    // lets each fragment pass.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // The nearest depth, whatever the shader's z (desktop GL 3.3 has only the double form).
    const auto depthRange = [&](float n, float f) {
        if (m_programs.gles()) glDepthRangef(n, f);
        else glDepthRange(n, f);
    };
    depthRange(0.0f, 0.0f);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_cover.size()));
    depthRange(0.0f, 1.0f);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_LESS);
    glBindVertexArray(0);
}

int OverlayPass::Draw(const std::vector<ui::UIDrawList>& lists, int screenW, int screenH) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenW, screenH);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    bool blending = true;
    if (!m_programs.Ensure(Kind::Overlay)) return 0;
    glBindVertexArray(m_vao);
    glActiveTexture(GL_TEXTURE0);
    int draws = 0;
    const Program* bound = nullptr;
    glm::vec2 boundSize(-1.0f);
    for (const ui::UIDrawList& l : lists) {
        if (l.indices.empty() || l.vertices.empty()) continue;
        const glm::vec2 size = l.screenSize.x > 0 && l.screenSize.y > 0 ? l.screenSize : glm::vec2(screenW, screenH);
        // Each list overwrites the buffers from the start; GL runs commands in order, so draws
        // already issued keep their own data.
        Upload(l.vertices, l.indices);
        for (const ui::UIDrawCommand& c : l.commands) {
            if (c.indexCount == 0) continue;
            // Blending a fragment of alpha 1 gives that fragment: skip the read of what is under it.
            if (c.opaque == blending) {
                blending = !c.opaque;
                if (blending) glEnable(GL_BLEND);
                else glDisable(GL_BLEND);
            }
            // Untextured commands use the solid program; if it is not available they go through
            // the general one with a white texture.
            const bool solid = c.texture == ui::kNoTexture && m_programs.Ensure(Kind::OverlaySolid);
            const Program& p = m_programs[solid ? Kind::OverlaySolid : Kind::Overlay];
            // Uniforms belong to a program, so screenSize is set again on a program switch as well
            // as on a new size.
            if (bound != &p || boundSize != size) {
                glUseProgram(p.id);
                glUniform2f(p.loc.screenSize, size.x, size.y);
                bound = &p;
                boundSize = size;
            }
            if (!solid) {
                bool coverage = false;
                glBindTexture(GL_TEXTURE_2D, c.texture == ui::kNoTexture ? m_cache.white() : m_cache.UiTexture(c.texture, coverage));
                glUniform1i(p.loc.coverage, coverage ? 1 : 0);
            }
            // The offset is in bytes: firstIndex 6 gives 24.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::size_t>(c.firstIndex) * sizeof(std::uint32_t)));
            ++draws;
        }
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    return draws;
}

}  // namespace engine::gl
