#pragma once
// Command-line rules shared by the game and the level tool: whole numbers with a lower bound, and
// level numbers as players read them (the first level is level 1).
#include <charconv>
#include <limits>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

namespace Quillo::Cli {

// A whole number from `min` to `max`; anything else is refused with a short message naming it.
inline CLI::Validator WholeNumberFrom(long long min, long long max = std::numeric_limits<long long>::max()) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            long long value = 0;
            const char* end = text.data() + text.size();
            const auto [ptr, ec] = std::from_chars(text.data(), end, value);
            if (ec == std::errc::result_out_of_range || (ec == std::errc() && ptr == end && value > max)) {
                return fmt::format("{} is too large (at most {})", text, max);
            }
            if (ec != std::errc() || ptr != end || value < min) {
                return fmt::format("wants a whole number of at least {}, not {}", min, text);
            }
            return {};
        },
        fmt::format("INT>={}", min));
}

// The catalogue index of level `number` (counted from 1), or -1 with `error` set when the catalogue
// of `count` levels has no such level.
inline int LevelIndexFromNumber(long long number, int count, std::string& error) {
    if (count <= 0) {
        error = "the catalogue has no levels";
        return -1;
    }
    if (number < 1 || number > count) {
        error = fmt::format("there is no level {}: the levels are numbered 1 to {}", number, count);
        return -1;
    }
    return static_cast<int>(number - 1);
}

}  // namespace Quillo::Cli
