/*
 * Cleans the list of placed decorations on waking, keeping the survivors' order.
 */
#include "game/level/Environment.h"

#include <algorithm>

#include "game/level/EnviroElement.h"

namespace Quillo {

void Environment::Awake() {
    std::erase_if(enviroElementList, [](const engine::Ref<EnviroElement>& e) { return !e; });
}

}  // namespace Quillo
