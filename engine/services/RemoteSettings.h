#pragma once
// Local stand-in for a remote-settings service. No values arrive from outside: every getter returns
// its default unless a local override was set, and an "update" happens only when NotifyUpdated is
// called (tests, or a future real provider).
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace engine {

class RemoteSettings {
public:
    static RemoteSettings& Get();

    // Raised after the settings changed.
    Event<> onUpdated;

    int GetInt(std::string_view key, int defaultValue) const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string key, int value) { m_ints[std::move(key)] = value; }
    void ClearOverrides() { m_ints.clear(); }
    void NotifyUpdated() { onUpdated.Raise(); }

private:
    std::map<std::string, int, std::less<>> m_ints;
};

}  // namespace engine
