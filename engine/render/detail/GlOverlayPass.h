#pragma once
// The UI pass: every canvas's draw list over the screen at full resolution, blended, in order.
#include <cstddef>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/detail/GlPrograms.h"
#include "engine/render/detail/GlResources.h"

namespace engine::ui {
class UIDrawList;
}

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

private:
    Programs& m_programs;
    ResourceCache& m_cache;
    GLuint m_vao = 0, m_vbo = 0, m_ibo = 0;
    std::size_t m_vboBytes = 0, m_iboBytes = 0;
};

}  // namespace engine::gl
