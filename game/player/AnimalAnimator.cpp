/*
 * Looks up animation parameters by name, where a name that was never set reads as false or zero,
 * and a trigger counts as set for as long as its key is in the map.
 */
#include "game/player/AnimalAnimator.h"

namespace Quillo {

bool AnimalAnimator::GetBool(std::string_view id) const {
    auto it = m_bools.find(id);
    return it != m_bools.end() && it->second;
}

int AnimalAnimator::GetInteger(std::string_view id) const {
    auto it = m_ints.find(id);
    return it != m_ints.end() ? it->second : 0;
}

float AnimalAnimator::GetFloat(std::string_view id) const {
    auto it = m_floats.find(id);
    return it != m_floats.end() ? it->second : 0.0f;
}

// Erasing the key is what takes the trigger, so with several readers the first one gets it.
bool AnimalAnimator::ConsumeTrigger(std::string_view id) {
    auto it = m_triggers.find(id);
    if (it == m_triggers.end()) return false;
    m_triggers.erase(it);
    return true;
}

}  // namespace Quillo
