#include "game/track/RoadMeshRebuildSystem.h"

#include <algorithm>

#include "game/track/RoadMesh.h"

void RoadMeshRebuildSystem::Register(RoadMesh* road) {
    if (!road) return;
    if (std::find(m_roads.begin(), m_roads.end(), road) == m_roads.end()) m_roads.emplace_back(road);
}

void RoadMeshRebuildSystem::Unregister(RoadMesh* road) {
    std::erase_if(m_roads, [road](const engine::Ref<RoadMesh>& r) { return !r || r.get() == road; });
}

void RoadMeshRebuildSystem::AfterLateUpdate() {
    // A rebuild never creates or destroys pieces, so the list is stable while walking it.
    for (const engine::Ref<RoadMesh>& ref : m_roads) {
        RoadMesh* road = ref.get();
        // Like a LateUpdate: inactive or disabled pieces keep their flag until they run again.
        if (!road || !road->isDirty || !road->isActiveAndEnabled()) continue;
        road->GenerateMesh();
        road->isDirty = false;
    }
}
