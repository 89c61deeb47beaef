#pragma once
// One camera's 3D pass: opaque draws, the depth copy water reads, solid ground planes, the sky,
// transparent draws, and the blit that scales a smaller pass up to the screen.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderTypes.h"
#include "engine/render/detail/GlPrograms.h"
#include "engine/render/detail/GlResources.h"

namespace engine::gl {

class ScenePass {
public:
    ScenePass(Programs& programs, ResourceCache& cache) : m_programs(programs), m_cache(cache) {}

    // Draws the camera; `renderScale` (0.25 to 1) applies to the screen's cameras only.
    // `hideCovered` runs on a screen camera's full-resolution pass right after its clear (the UI
    // marks in depth where it will cover the scene). Returns the draws issued.
    int Draw(const CameraFrame& frame, float renderScale, const std::function<void()>& hideCovered = {});

private:
    Program& Use(Kind k);
    void DrawCommand(const engine::DrawCommand& c);
    // `floor`: the view's bottom fraction solid ground covers, where the sky need not go.
    void DrawSky(const Material& m, float floor);
    // Whether a ground plane's mesh is one filled rectangle, worked out once per mesh and version.
    bool FillsItsBox(const std::shared_ptr<const Mesh>& mesh);

    Programs& m_programs;
    ResourceCache& m_cache;
    std::uint64_t m_cameraStamp = 0;
    // The pass being drawn.
    const CameraFrame* m_frame = nullptr;
    glm::mat4 m_viewProj{1.0f};
    bool m_depthAvailable = false;
    std::vector<bool> m_solid;  // per transparent draw: drawn solid before the sky
    int m_draws = 0;
    bool m_windowDepthProven = false;
    struct GroundFill {
        std::weak_ptr<const Mesh> mesh;
        std::uint64_t version = 0;
        bool fills = false;
    };
    std::vector<GroundFill> m_groundFills;  // one per ground plane seen; a level has one or two
};

}  // namespace engine::gl
