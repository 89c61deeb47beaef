#pragma once
// Rebuilds the road pieces marked dirty during a frame, once, after every LateUpdate of that frame.
// Pieces register themselves when they wake and leave when destroyed.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/System.h"

class RoadMesh;

class RoadMeshRebuildSystem : public engine::EngineSystem {
public:
    void Register(RoadMesh* road);
    void Unregister(RoadMesh* road);
    void AfterLateUpdate() override;
    std::size_t registeredCount() const { return m_roads.size(); }

private:
    std::vector<engine::Ref<RoadMesh>> m_roads;
};
