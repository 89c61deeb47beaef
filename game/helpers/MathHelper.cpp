/*
 * Turns numbers into label text in two independent ways. ConvertToEngineeringNotation works on the
 * decimal digits of an integer, cutting them and adding a magnitude suffix, so no floating-point
 * rounding is involved. FormatNumber interprets a format string and sends the fixed and custom
 * forms through Fixed, which rounds, trims and groups. The overloads without a culture fetch the
 * current one and forward to those that take it.
 */
#include "game/helpers/MathHelper.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "engine/services/Device.h"
#include "game/core/ApplicationManager.h"

namespace Quillo::Helpers {

namespace {

// Indexed by the number of whole thousands steps: 0 for units, 1 for thousands, 2 for millions.
constexpr std::array<const char*, 14> kSuffixes = {"", "K", "M", "B", "T", "Qa", "Qi", "Sx", "Sp", "Oc", "No", "Dc", "Un", "Du"};

// A null culture or an empty separator falls back to the invariant one.
std::string DecimalSeparator(const engine::CultureInfo* c) {
    return c && !c->decimalSeparator.empty() ? c->decimalSeparator : ".";
}
std::string GroupSeparator(const engine::CultureInfo* c) { return c && !c->groupSeparator.empty() ? c->groupSeparator : ","; }

std::string Group(const std::string& digits, const std::string& separator) {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A separator goes wherever a multiple of three digits remains: for "1234567" that is
        // before index 1 (6 left) and index 4 (3 left), giving "1,234,567". The i > 0 test
        // prevents a leading separator when the length is itself a multiple of three.
        if (i > 0 && (n - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

// |value| rounded half away from zero to `decimals`, its fraction trimmed of up to `optional`
// trailing zeros, in the culture's separators.
std::string Fixed(double value, int decimals, int optional, bool group, const engine::CultureInfo* culture) {
    const double scale = std::pow(10.0, decimals);
    // The sign is dropped here and put back at the end, so grouping sees digits only.
    const double rounded = std::round(std::fabs(value) * scale) / scale;
    std::string text = fmt::format("{:.{}f}", rounded, decimals);
    std::string whole = text;
    std::string fraction;
    if (const auto dot = text.find('.'); dot != std::string::npos) {
        whole = text.substr(0, dot);
        fraction = text.substr(dot + 1);
    }
    // At most `optional` zeros go, so required ones survive: 2 with "0.0#" is "2.00" cut once to
    // "2.0", while "0.##" cuts twice and leaves "2" without a point.
    for (int i = 0; i < optional && !fraction.empty() && fraction.back() == '0'; ++i) fraction.pop_back();
    std::string out = group ? Group(whole, GroupSeparator(culture)) : whole;
    if (!fraction.empty()) out += DecimalSeparator(culture) + fraction;
    // Tests the rounded value too, so -0.001 at two decimals prints "0.00" and not "-0.00".
    const bool negative = value < 0 && rounded != 0;
    return negative ? "-" + out : out;
}

}  // namespace

std::string MathHelper::ConvertToEngineeringNotation(std::uint64_t value, int significantNumbers, int decimalCount) {
    return ConvertToEngineeringNotation(value, significantNumbers, decimalCount, ApplicationManager::currentCulture());
}

std::string MathHelper::ConvertToEngineeringNotation(std::uint64_t value, int significantNumbers, int decimalCount,
                                                     const engine::CultureInfo* culture) {
    const std::string digits = std::to_string(value);
    const int length = static_cast<int>(digits.size());
    // Short amounts print whole (no grouping: at most nine digits by the contract above).
    if (length <= significantNumbers) return digits;

    // One to three digits stand before the point: 4 digits give 1, 5 give 2, 6 give 3.
    const int head = length % 3 == 0 ? 3 : length % 3;
    // Can be zero or negative; the whole part is then still printed in full, without a fraction.
    // With (3, 3), 123456 leaves rest 0 and becomes "123K".
    const int rest = significantNumbers - head;
    std::string whole = digits.substr(0, static_cast<std::size_t>(head));
    std::string fraction;
    if (rest > 0 && decimalCount > 0) {
        // Bounded by the significant digits left, the decimals allowed and the digits that exist.
        // For 1050000 with (3, 3) that is min(2, 3, 6) = 2, so "05" is taken.
        const int take = std::min({rest, decimalCount, length - head});
        fraction = digits.substr(static_cast<std::size_t>(head), static_cast<std::size_t>(take));
    }
    // Read back as a number: trailing zeros of the fraction disappear.
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::string text = whole;
    if (!fraction.empty()) text += DecimalSeparator(culture) + fraction;

    // 4 to 6 digits give 1 ("K"), 7 to 9 give 2 ("M"); the longest 64-bit value has 20 digits and
    // gives 6 ("Qi").
    const std::size_t suffix = static_cast<std::size_t>((length - 1) / 3);
    return text + (suffix < kSuffixes.size() ? kSuffixes[suffix] : "");
}

std::string MathHelper::FormatNumber(double value, std::string_view format) {
    return FormatNumber(value, format, ApplicationManager::currentCulture());
}

std::string MathHelper::FormatNumber(double value, std::string_view format, const engine::CultureInfo* culture) {
    if (!std::isfinite(value)) return fmt::format("{}", value);
    if (format.empty() || format == "G" || format == "g") {
        std::string text = fmt::format("{}", value);
        if (const auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, DecimalSeparator(culture));
        return text;
    }
    // The empty format has returned above, so the first character exists.
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(format[0])));
    if ((kind == 'N' || kind == 'F') && (format.size() == 1 || std::isdigit(static_cast<unsigned char>(format[1])))) {
        int decimals = 2;
        // A bare "N" or "F" keeps two decimals; larger requests are capped at 15.
        if (format.size() > 1) decimals = std::min(15, std::atoi(std::string(format.substr(1)).c_str()));
        return Fixed(value, decimals, 0, kind == 'N', culture);
    }
    // Custom: zeros and hashes, an optional point, an optional grouping comma before it.
    const auto dot = format.find('.');
    // Without a point, dot is npos and substr takes the entire format.
    const std::string_view whole = format.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view{} : format.substr(dot + 1);
    int decimals = 0;
    int optional = 0;
    for (char c : fraction) {
        if (c == '0') ++decimals;
        if (c == '#') {
            // A hash counts as a decimal for rounding and also as one zero that may be trimmed.
            ++decimals;
            ++optional;
        }
    }
    return Fixed(value, decimals, optional, whole.find(',') != std::string_view::npos, culture);
}

}  // namespace Quillo::Helpers
