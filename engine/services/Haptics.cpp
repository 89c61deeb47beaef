/*
 * Gates, counts and forwards haptic requests: one that passes the gate is counted by type first,
 * then handed to the backend if one is set.
 */
#include "engine/services/Haptics.h"

#include <numeric>

namespace engine {

Haptics& Haptics::Get() {
    static Haptics haptics;
    return haptics;
}

bool Haptics::Play(HapticTypes type) {
    if (!m_active || type == HapticTypes::None || type == HapticTypes::Count) return false;
    ++m_counts[static_cast<int>(type)];
    if (m_backend) m_backend(type);
    return true;
}

int Haptics::totalPlayed() const { return std::accumulate(m_counts.begin(), m_counts.end(), 0); }

}  // namespace engine
