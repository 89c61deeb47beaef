/*
 * Answers questions about the machine: the UTC time, the user's language and the number separators
 * of various cultures. Time and language each check an override first and fall back to the system
 * clock or the locale environment variables. LanguageFromLocale reduces a locale string to its
 * language code and looks it up in a fixed table. The culture table is built once and shared, so
 * FindCulture can hand out pointers into it.
 */
#include "engine/services/Device.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <utility>

namespace engine {

// Created on the first call and shared from then on. C++ guarantees that the initialisation runs
// once, even with several threads.
Device& Device::Get() {
    static Device device;
    return device;
}

std::int64_t Device::UtcNowSeconds() const {
    if (m_utcOverride) return *m_utcOverride;
    using namespace std::chrono;
    // Counts from the Unix epoch, and the cast drops the fraction of a second.
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void Device::ResetOverrides() {
    m_utcOverride.reset();
    m_languageOverride.reset();
    // Reachability has no system value to fall back to here, so it is set to the local network
    // state.
    m_reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
}

namespace {
// Keys must be lower case, because the lookup compares them with a lowered code. Two codes may
// share a name, as "nb" and "no" do.
const std::pair<const char*, const char*> kLanguages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},   {"zh", "Chinese"},    {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},
    {"en", "English"},   {"et", "Estonian"},   {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},
    {"de", "German"},    {"el", "Greek"},      {"he", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
    {"id", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},     {"lv", "Latvian"},
    {"lt", "Lithuanian"}, {"nb", "Norwegian"}, {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"},
    {"ro", "Romanian"},  {"ru", "Russian"},    {"sr", "Serbian"},    {"sk", "Slovak"},     {"sl", "Slovenian"},
    {"es", "Spanish"},   {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},
    {"vi", "Vietnamese"}, {"hi", "Hindi"},
};
}  // namespace

std::string Device::LanguageFromLocale(std::string_view locale) {
    // Cuts off region, encoding and modifier: "pt_BR.UTF-8" becomes "pt" and gives "Portuguese".
    // Without a separator the whole string is the code.
    const auto cut = locale.find_first_of("_-.@");
    std::string code(locale.substr(0, cut));
    // The unsigned char parameter matters, since tolower is undefined for negative values other
    // than EOF.
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    // The plain C and POSIX locales name no language and count as English, so "C.UTF-8" does too.
    if (code == "c" || code == "posix") return "English";
    for (auto& [iso, name] : kLanguages) {
        if (code == iso) return name;
    }
    return "Unknown";
}

std::string Device::systemLanguage() const {
    if (m_languageOverride) return *m_languageOverride;
    // LC_ALL outranks LC_MESSAGES, which outranks LANG. The first one that is set and not empty
    // decides, even if its language turns out to be "Unknown".
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* v = std::getenv(var); v && *v) return LanguageFromLocale(v);
    }
    return "English";
}

const std::vector<CultureInfo>& Device::specificCultures() {
    // A representative table, each language's main region first; the separators are what number
    // formatting needs.
    static const std::vector<CultureInfo> cultures = [] {
        std::vector<CultureInfo> c = {
            {"en-US", "English (United States)", ".", ","},
            {"en-GB", "English (United Kingdom)", ".", ","},
            {"en-AU", "English (Australia)", ".", ","},
            {"en-CA", "English (Canada)", ".", ","},
            {"en-IN", "English (India)", ".", ","},
            {"fr-FR", "French (France)", ",", "\u202f"},
            {"fr-BE", "French (Belgium)", ",", "\u202f"},
            {"fr-CA", "French (Canada)", ",", "\u00a0"},
            {"fr-CH", "French (Switzerland)", ".", "\u202f"},
            {"de-DE", "German (Germany)", ",", "."},
            {"de-AT", "German (Austria)", ",", "\u00a0"},
            {"de-CH", "German (Switzerland)", ".", "'"},
            {"es-ES", "Spanish (Spain)", ",", "."},
            {"es-MX", "Spanish (Mexico)", ".", ","},
            {"it-IT", "Italian (Italy)", ",", "."},
            {"pt-BR", "Portuguese (Brazil)", ",", "."},
            {"pt-PT", "Portuguese (Portugal)", ",", "\u00a0"},
            {"nl-NL", "Dutch (Netherlands)", ",", "."},
            {"nl-BE", "Dutch (Belgium)", ",", "."},
            {"ru-RU", "Russian (Russia)", ",", "\u00a0"},
            {"uk-UA", "Ukrainian (Ukraine)", ",", "\u00a0"},
            {"pl-PL", "Polish (Poland)", ",", "\u00a0"},
            {"cs-CZ", "Czech (Czechia)", ",", "\u00a0"},
            {"sk-SK", "Slovak (Slovakia)", ",", "\u00a0"},
            {"hu-HU", "Hungarian (Hungary)", ",", "\u00a0"},
            {"ro-RO", "Romanian (Romania)", ",", "."},
            {"el-GR", "Greek (Greece)", ",", "."},
            {"tr-TR", "Turkish (T\u00fcrkiye)", ",", "."},
            {"sv-SE", "Swedish (Sweden)", ",", "\u00a0"},
            {"da-DK", "Danish (Denmark)", ",", "."},
            {"nb-NO", "Norwegian Bokm\u00e5l (Norway)", ",", "\u00a0"},
            {"fi-FI", "Finnish (Finland)", ",", "\u00a0"},
            {"ar-SA", "Arabic (Saudi Arabia)", ".", ","},
            {"he-IL", "Hebrew (Israel)", ".", ","},
            {"hi-IN", "Hindi (India)", ".", ","},
            {"th-TH", "Thai (Thailand)", ".", ","},
            {"vi-VN", "Vietnamese (Vietnam)", ",", "."},
            {"id-ID", "Indonesian (Indonesia)", ",", "."},
            {"ja-JP", "Japanese (Japan)", ".", ","},
            {"ko-KR", "Korean (Korea)", ".", ","},
            {"zh-CN", "Chinese (China)", ".", ","},
            {"zh-TW", "Chinese (Taiwan)", ".", ","},
        };
        return c;
    }();
    return cultures;
}

// Needs the exact name, including case: "en-US" is found, while "en-us" and "en" give nullptr. The
// pointer refers to the static table, so the caller must not free it.
const CultureInfo* Device::FindCulture(std::string_view name) {
    for (auto& c : specificCultures()) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

}  // namespace engine
