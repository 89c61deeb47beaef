#pragma once
// The UI pass: every canvas's draw list over the screen at full resolution, blended, in order.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/detail/GlPrograms.h"
#include "engine/render/detail/GlResources.h"

#include "engine/ui/UIDrawList.h"

namespace engine::gl {

class OverlayPass {
public:
    OverlayPass(Programs& programs, ResourceCache& cache) : m_programs(programs), m_cache(cache) {}
    OverlayPass(const OverlayPass&) = delete;
    OverlayPass& operator=(const OverlayPass&) = delete;
    ~OverlayPass();

    // Creates the streaming vertex and index buffers.
    void Init();
    // Returns the draws issued.
    int Draw(const std::vector<ui::UIDrawList>& lists, int screenW, int screenH);
    // Writes the nearest depth, and no colour, where the lists' opaque commands will cover the
    // screen, so the 3D drawn next fails its depth test there instead of being shaded and then
    // hidden. Call on the screen's framebuffer at full resolution, after its depth is cleared.
    void CoverDepth(const std::vector<ui::UIDrawList>& lists, int screenW, int screenH);

private:
    Programs& m_programs;
    ResourceCache& m_cache;
    GLuint m_vao = 0, m_vbo = 0, m_ibo = 0;
    std::size_t m_vboBytes = 0, m_iboBytes = 0;
    std::vector<ui::UIVertex> m_cover;  // the opaque triangles, three vertices each

    void Upload(const std::vector<ui::UIVertex>& vertices, const std::vector<std::uint32_t>& indices);
};

}  // namespace engine::gl
