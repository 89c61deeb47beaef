#pragma once
// The level's scenery root: the decorations placed by the environment generator live under its
// object, in placement order.
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Quillo {

class EnviroElement;

class Environment : public engine::Component {
public:
    std::vector<engine::Ref<EnviroElement>> enviroElementList;

    // Drops the entries whose objects no longer exist (a stored environment edited by hand).
    void Awake() override;
};

}  // namespace Quillo
