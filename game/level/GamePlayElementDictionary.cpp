/*
 * Holds text overrides for track elements and applies them to an element by its index. The
 * parallel arrays keys and values hold the entries, and a map built from them answers lookups, so
 * Rebuild has to follow any direct change to the arrays, while Set updates both. Apply looks up
 * one key per field, such as "3.positionX", and turns its text into a number or flag with the
 * strict parsers here.
 */
#include "game/level/GamePlayElementDictionary.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace Quillo {

// Surplus entries of the longer array are ignored, and of duplicate keys the last one wins.
void GamePlayElementDictionary::Rebuild() {
    m_map.clear();
    const std::size_t n = std::min(keys.size(), values.size());
    for (std::size_t i = 0; i < n; ++i) m_map[keys[i]] = values[i];
}

std::optional<std::string> GamePlayElementDictionary::Find(const std::string& key) const {
    auto it = m_map.find(key);
    return it == m_map.end() ? std::nullopt : std::optional<std::string>(it->second);
}

// An existing key keeps its place in the arrays; a new one is appended.
void GamePlayElementDictionary::Set(std::string key, std::string value) {
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) {
        if (keys[i] == key) {
            values[i] = value;
            m_map[key] = std::move(value);
            return;
        }
    }
    keys.push_back(key);
    values.push_back(value);
    m_map[std::move(key)] = std::move(value);
}

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

// Accepts an optional sign, digits and at most one comma, so "-2,5" gives -2.5 while "2.5", "1e3"
// and "1,2,3" are refused. The comma becomes a point because from_chars reads only that form,
// whatever the locale.
std::optional<float> GamePlayElementDictionary::ParseFrenchDecimal(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    // Authors type a plain hyphen; typographic minus signs (U+2212) come from copied text.
    if (text.substr(0, 3) == "\xE2\x88\x92") {
        // The sign takes three bytes in UTF-8, hence the longer prefix.
        negative = true;
        text.remove_prefix(3);
    } else if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    std::string ascii;
    bool seenComma = false, seenDigit = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            ascii.push_back(c);
            seenDigit = true;
        } else if (c == ',' && !seenComma) {
            ascii.push_back('.');
            seenComma = true;
        } else {
            return std::nullopt;  // '.' is not this culture's decimal separator
        }
    }
    // Refuses a lone comma, which the loop lets through.
    if (!seenDigit) return std::nullopt;
    double v = 0;
    auto res = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    if (res.ec != std::errc() || res.ptr != ascii.data() + ascii.size()) return std::nullopt;
    // Checked as a double, since converting a value beyond float's range would be undefined.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(negative ? -v : v);
}

// from_chars takes a minus but no leading plus, so the plus is removed first. Overflow or leftover
// text, as in "12a", gives no value.
std::optional<int> GamePlayElementDictionary::ParseInteger(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<bool> GamePlayElementDictionary::ParseBoolean(std::string_view text) {
    text = Trim(text);
    // Only the text is lowered, so the word compared with must be in lower case.
    auto eq = [&](std::string_view w) {
        if (text.size() != w.size()) return false;
        for (std::size_t i = 0; i < w.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(text[i])) != w[i]) return false;
        }
        return true;
    };
    if (eq("true")) return true;
    if (eq("false")) return false;
    return std::nullopt;
}

// With index 3, the entry "3.positionX" holding "2,5" sets positionX to 2.5. An absent key leaves
// the field alone; so does text that doesn't parse, which is reported only if the caller passed an
// error list.
void GamePlayElementDictionary::Apply(int index, GamePlayElementInfo& e, std::vector<std::string>* errors) const {
    if (m_map.empty()) return;
    const std::string prefix = std::to_string(index) + ".";
    auto each = [&](const char* field, auto parse, auto& target) {
        const std::string key = prefix + field;
        auto it = m_map.find(key);
        if (it == m_map.end()) return;
        if (auto v = parse(it->second)) {
            target = *v;
        } else if (errors) {
            errors->push_back(key + ": \"" + it->second + "\" does not parse");
        }
    };
    each("positionX", ParseFrenchDecimal, e.positionX);
    each("positionY", ParseFrenchDecimal, e.positionY);
    each("positionZ", ParseFrenchDecimal, e.positionZ);
    each("isActive", ParseBoolean, e.isActive);
    each("value", ParseInteger, e.value);
    each("colorIndex", ParseInteger, e.colorIndex);
}

}  // namespace Quillo
