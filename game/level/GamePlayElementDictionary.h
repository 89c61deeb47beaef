#pragma once
// Per-entry overrides of a pattern's element values. Keys are "<element index>.<field>" with six
// fields: positionX, positionY, positionZ ("fr-fr" decimals: 1,5), isActive ("True"/"False"),
// value and colorIndex (decimal integers). Stored as two parallel lists, keys and values.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/elements/GamePlayElementInfo.h"

namespace Quillo {

class GamePlayElementDictionary {
public:
    std::vector<std::string> keys;
    std::vector<std::string> values;

    // Turns the two lists into the lookup; a key given twice keeps its last value.
    void Rebuild();
    bool empty() const { return m_map.empty(); }
    std::optional<std::string> Find(const std::string& key) const;
    void Set(std::string key, std::string value);

    // Applies the overrides of element `index` in the order positionX, positionY, positionZ,
    // isActive, value, colorIndex. A value that does not parse is reported through `errors`
    // ("<key>: <why>") and leaves the field as it was.
    void Apply(int index, GamePlayElementInfo& element, std::vector<std::string>* errors = nullptr) const;

    // Number formats of the override values.
    static std::optional<float> ParseFrenchDecimal(std::string_view text);
    static std::optional<int> ParseInteger(std::string_view text);
    static std::optional<bool> ParseBoolean(std::string_view text);

private:
    std::map<std::string, std::string, std::less<>> m_map;
};

}  // namespace Quillo
