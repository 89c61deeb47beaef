#pragma once
// An outfit worn by the runner: it recolours named parts of the character it is put under (shirt,
// trousers, shoes...), hides some (the backpack under an oxygen tank) and hangs its own pieces on
// named bones, so sleeves swing with the arms. Taking it off puts everything back.
#include <string>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {
class MeshRenderer;
}

namespace Quillo::Content {

class OutfitLook : public engine::Component {
public:
    struct Tint {
        std::string path;  // under the character's body
        glm::vec4 color{1.0f};
    };
    struct Piece {
        std::string bone;  // "" keeps it on the body
        engine::Ref<engine::GameObject> part;
    };

    std::vector<Tint> tints;
    std::vector<std::string> hidden;
    std::vector<Piece> pieces;

    void Start() override;
    void OnDestroy() override;

private:
    std::vector<engine::Ref<engine::GameObject>> m_hiddenObjects;
    std::vector<engine::Ref<engine::GameObject>> m_movedPieces;
    // Each tinted renderer with the block it had before.
    std::vector<std::pair<engine::Ref<engine::MeshRenderer>, engine::MaterialPropertyBlock>> m_tinted;
};

}  // namespace Quillo::Content
