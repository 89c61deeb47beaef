#pragma once
// Holds the mesh an object draws (shared between objects when they use the same model).
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
    // The object's own mesh, created on first use (procedural meshes build into it).
    Mesh& mesh() {
        if (!sharedMesh) sharedMesh = std::make_shared<Mesh>();
        return *sharedMesh;
    }
};

}  // namespace engine
