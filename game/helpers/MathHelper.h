#pragma once
// Number formats of the UI labels, in the player's culture (ApplicationManager::currentCulture;
// without one, the invariant '.' and ',').
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
struct CultureInfo;
}

namespace Quillo::Helpers {

class MathHelper {
public:
    // The short form of a balance: with (3, 3), 999 -> "999", 1234 -> "1.23K", 1050000 -> "1.05M".
    // Digits past the kept ones are cut, not rounded. `significantNumbers` must stay below 10.
    static std::string ConvertToEngineeringNotation(std::uint64_t value, int significantNumbers, int decimalCount);
    static std::string ConvertToEngineeringNotation(std::uint64_t value, int significantNumbers, int decimalCount,
                                                    const engine::CultureInfo* culture);

    // The numeric format strings the labels use: "0", "0.00", "0.##" (custom, rounded half away
    // from zero; a ',' before the point groups thousands), "N0"/"n2" (grouped), "F1" (fixed);
    // "" or "G" prints the shortest exact form.
    static std::string FormatNumber(double value, std::string_view format);
    static std::string FormatNumber(double value, std::string_view format, const engine::CultureInfo* culture);
};

}  // namespace Quillo::Helpers
