#pragma once
// Device queries: wall clock, system language, the table of specific cultures, reachability.
// Tests replace the clock and the language through the setters.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

struct CultureInfo {
    std::string name;         // "fr-FR"
    std::string englishName;  // "French (France)"
    std::string decimalSeparator;
    std::string groupSeparator;
};

class Device {
public:
    static Device& Get();

    // Whole seconds since 1970-01-01 00:00:00 UTC.
    std::int64_t UtcNowSeconds() const;
    void SetUtcNowOverride(std::optional<std::int64_t> seconds) { m_utcOverride = seconds; }
    void AdvanceUtcOverride(std::int64_t seconds) {
        if (m_utcOverride) *m_utcOverride += seconds;
    }

    // English name of the system language ("French", "English", ...; "Unknown" when not known).
    std::string systemLanguage() const;
    void SetSystemLanguageOverride(std::optional<std::string> language) { m_languageOverride = std::move(language); }
    // Maps a locale string such as "fr_FR.UTF-8" or "pt-BR" to the language's English name.
    static std::string LanguageFromLocale(std::string_view locale);

    // Specific cultures (language and region), each language's main region first.
    static const std::vector<CultureInfo>& specificCultures();
    static const CultureInfo* FindCulture(std::string_view name);

    NetworkReachability internetReachability() const { return m_reachability; }
    void SetInternetReachability(NetworkReachability r) { m_reachability = r; }

    void ResetOverrides();

private:
    std::optional<std::int64_t> m_utcOverride;
    std::optional<std::string> m_languageOverride;
    NetworkReachability m_reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
};

}  // namespace engine
