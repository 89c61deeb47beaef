/*
 * Looks integers up in the local override map; its transparent comparator lets a string_view key
 * be searched without building a std::string.
 */
#include "engine/services/RemoteSettings.h"

namespace engine {

RemoteSettings& RemoteSettings::Get() {
    static RemoteSettings instance;
    return instance;
}

int RemoteSettings::GetInt(std::string_view key, int defaultValue) const {
    auto it = m_ints.find(key);
    return it == m_ints.end() ? defaultValue : it->second;
}

bool RemoteSettings::HasKey(std::string_view key) const { return m_ints.find(key) != m_ints.end(); }

}  // namespace engine
