/*
 * Keeps portals in groups by index, so that those added under one index are found together.
 */
#include "game/elements/PortalLinker.h"

#include "game/elements/Portal.h"

namespace Quillo {

void PortalLinker::AddPortal(Portal* portal, int index) {
    m_portals.Add(portal, index);
}

std::vector<engine::Ref<Portal>> PortalLinker::GetNeighbors(int index) const {
    return m_portals.Get(index);
}

}  // namespace Quillo
