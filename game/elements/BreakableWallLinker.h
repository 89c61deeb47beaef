#pragma once
// The link groups of a level's brick walls: walls side by side that are reached as one.
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/elements/LinkGroups.h"

namespace Quillo {

class BreakableWallTrap;

class BreakableWallLinker : public engine::Component {
public:
    // The live linker; reads as absent once its object is gone.
    static inline engine::Ref<BreakableWallLinker> Instance;

    // Creates the group's list on first use.
    void AddWall(BreakableWallTrap* wall, int index);
    // The group's list, or a new empty one.
    std::vector<engine::Ref<BreakableWallTrap>> GetNeighbors(int index) const;
    const LinkGroups<BreakableWallTrap>& walls() const { return m_walls; }

private:
    LinkGroups<BreakableWallTrap> m_walls;
};

}  // namespace Quillo
