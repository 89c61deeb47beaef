/*
 * Keeps walls in lists by group index; a wall registers when configured and reads its group when
 * reached.
 */
#include "game/elements/BreakableWallLinker.h"

#include "game/elements/BreakableWallTrap.h"

namespace Quillo {

void BreakableWallLinker::AddWall(BreakableWallTrap* wall, int index) {
    m_walls.Add(wall, index);
}

std::vector<engine::Ref<BreakableWallTrap>> BreakableWallLinker::GetNeighbors(int index) const {
    return m_walls.Get(index);
}

}  // namespace Quillo
