#pragma once
// What the render system hands a backend: per camera, the view, the environment and the sorted
// draw commands that survived culling and batching. Both backends get exactly the same lists, so
// counts taken headless match what the GPU draws.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"

namespace engine {

struct DrawCommand {
    std::shared_ptr<const Mesh> mesh;
    int subMesh = 0;
    const Material* material = nullptr;   // alive for the frame
    const PropertySet* block = nullptr;   // per-renderer overrides, may be null
    glm::mat4 model{1.0f};
    float distance = 0;                   // camera to bounds centre, for sorting
    int queue = kOpaqueQueue;
    bool flipWinding = false;             // mirrored transform: front faces turn anticlockwise
    bool doubleSided = false;
    std::uint32_t uiTexture = 0;          // a ui::UITextureId sampled by the text shader (font atlas)
    int firstBone = -1;                   // into CameraFrame::bones, for models merged from parts
    int boneCount = 0;
};

struct FrameLight {
    glm::vec3 direction{0.3f, -0.8f, 0.5f};  // travel direction
    glm::vec3 color{1.0f};                   // colour x intensity
    bool present = false;
};

struct FrameFog {
    bool enabled = false;
    glm::vec4 color{0.5f};
    float start = 0;
    float end = 300;
};

struct CameraFrame {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    bool orthographic = false;
    CameraClearFlags clear = CameraClearFlags::Skybox;
    glm::vec4 background{0, 0, 0, 1};
    const Material* skybox = nullptr;   // drawn when clear is Skybox
    RenderTexturePtr target;            // null: the screen
    glm::ivec4 viewport{0, 0, 1, 1};    // pixels in the target: x, y, width, height
    int targetWidth = 1;
    int targetHeight = 1;
    bool depthTexture = false;
    FrameLight light;
    FrameFog fog;
    glm::vec3 ambient{0.2f};
    float time = 0;
    std::vector<DrawCommand> opaque;       // front to back
    std::vector<DrawCommand> transparent;  // back to front
    std::vector<glm::mat4> bones;          // bone to model matrices of the merged models drawn
};

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;         // every draw issued: meshes, sky
    int triangles = 0;
    int culled = 0;            // renderers and batches outside every frustum they were tested against
    int hiddenByUi = 0;        // draws left out because opaque UI covers all of them on the screen
    int staticBatches = 0;     // batch draws among drawCalls
    int batchedRenderers = 0;  // static renderers merged into batches
    int overlayDrawCalls = 0;  // UI commands
};

// RGBA8 pixels, rows top first (as image files store them).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    glm::u8vec4 At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
};

}  // namespace engine
