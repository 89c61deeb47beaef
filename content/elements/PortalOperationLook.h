#pragma once
// Dresses an operation portal's label: dark copies stacked behind the letters give them depth, the
// letters keep their own size however the gate is stretched (shrinking only to fit inside it), and the window reads as a gain
// (cool blue) or a loss (warm red) at a glance. Purely visual.
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class MeshRenderer;
class TextMesh;
}  // namespace engine

namespace Quillo {
class OperationPortal;
}

namespace Quillo::Content {

class PortalOperationLook : public engine::Component {
public:
    engine::Ref<OperationPortal> portal;
    // Holds the label; scaled against the gate's stretch.
    engine::Ref<engine::GameObject> labelHolder;
    // The most of the gate's width the label may cover.
    float labelWidthShare = 0.84f;
    std::vector<engine::Ref<engine::TextMesh>> depthLayers;
    // Parts of the frame that take the window's colour.
    std::vector<engine::Ref<engine::MeshRenderer>> frameTint;
    // Glints on the window pane, gone with it.
    std::vector<engine::Ref<engine::MeshRenderer>> windowGlints;
    glm::vec4 gainColor{0.25f, 0.65f, 1.0f, 1.0f};
    glm::vec4 lossColor{1.0f, 0.32f, 0.28f, 1.0f};

    void LateUpdate() override;
};

}  // namespace Quillo::Content
