#pragma once
// The link groups of a level's portals: which portals form one choice.
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/elements/LinkGroups.h"

namespace Quillo {

class Portal;

class PortalLinker : public engine::Component {
public:
    // The live linker; reads as absent once its object is gone.
    static inline engine::Ref<PortalLinker> Instance;

    // Creates the group's list on first use.
    void AddPortal(Portal* portal, int index);
    // The group's list, or a new empty one.
    std::vector<engine::Ref<Portal>> GetNeighbors(int index) const;
    const LinkGroups<Portal>& portals() const { return m_portals; }

private:
    LinkGroups<Portal> m_portals;
};

}  // namespace Quillo
