#pragma once
// The shop's 3D preview rig, authored in the scene: the transform that turns the character, one
// parent and one turning transform per content type for the items that are not worn, the preview
// camera and one viewpoint per content type that the camera flies to.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

namespace Quillo::Scene::MainScene::UI {

class ShopPreviewContainer : public engine::Component {
public:
    engine::Ref<engine::GameObject> charaPreviewRotTfm;
    std::vector<engine::Ref<engine::GameObject>> notOnCharacterItemPreviewParentArray;
    std::vector<engine::Ref<engine::GameObject>> notOnCharacterItemPreviewRotTfmArray;
    engine::Ref<engine::GameObject> previewCameraTfm;
    std::vector<engine::Ref<engine::GameObject>> camTargetTfmArray;
    float camTweenDuration = 0.5f;
    // Where an effect preview is spawned under its turning transform: off the axis, so that a trail
    // left in the world draws a ring as it turns.
    glm::vec3 fxPreviewOffset{0.0f};
};

}  // namespace Quillo::Scene::MainScene::UI
