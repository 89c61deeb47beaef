/*
 * Pins the text that MathHelper produces for counters and other numbers, as tables of an input and
 * its exact output string. One test covers the short form with a K, M or larger suffix, one the
 * separators taken from a culture, and one the format strings. A null culture gives a dot for
 * decimals and a comma for thousands, and the cases share no state.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/services/Device.h"
#include "game/helpers/MathHelper.h"

using Quillo::Helpers::MathHelper;

// Digits past the third are dropped, never rounded: 1239 gives 1.23K and 999999 stays 999K instead
// of becoming 1M. Trailing zeros go too, so 1005000 is cut to 1.00 and printed as 1M.
TEST(MathHelper, EngineeringNotationKeepsThreeDigitsAndCuts) {
    struct Case {
        std::uint64_t value;
        const char* expected;
    };
    for (const Case& c : {Case{0, "0"}, Case{7, "7"}, Case{999, "999"}, Case{1000, "1K"}, Case{1234, "1.23K"},
                          Case{1239, "1.23K"}, Case{12345, "12.3K"}, Case{123456, "123K"}, Case{999999, "999K"},
                          Case{1005000, "1M"}, Case{1050000, "1.05M"}, Case{1000000000, "1B"},
                          Case{UINT64_MAX, "18.4Qi"}}) {
        EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(c.value, 3, 3, nullptr), c.expected) << c.value;
    }
    // Fewer decimals than the head leaves room for, and more significant digits.
    EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(1234, 3, 1, nullptr), "1.2K");
    EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(1234, 3, 0, nullptr), "1K");
    // Five digits would allow four decimals after the one-digit head, so here the limit of three
    // decimals decides.
    EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(1234567, 5, 3, nullptr), "1.234M");
}

TEST(MathHelper, TheCultureGivesTheSeparators) {
    const engine::CultureInfo* french = engine::Device::FindCulture("fr-FR");
    ASSERT_NE(french, nullptr);
    EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(1234, 3, 3, french), "1,23K");
    EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(999, 3, 3, french), "999");
    // The French group separator is the narrow no-break space U+202F, not an ordinary space.
    EXPECT_EQ(MathHelper::FormatNumber(1234567, "n0", french), "1\u202f234\u202f567");
    EXPECT_EQ(MathHelper::FormatNumber(2.5, "0.00", french), "2,50");
}

TEST(MathHelper, NumberFormats) {
    struct Case {
        double value;
        const char* format;
        const char* expected;
    };
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3, and -0.2 loses its minus sign
    // once it rounds to 0.
    for (const Case& c : {Case{1234.5, "0", "1235"}, Case{2.5, "0", "3"}, Case{-2.5, "0", "-3"}, Case{-0.2, "0", "0"},
                          Case{1234.567, "0.00", "1234.57"}, Case{1.5, "0.##", "1.5"}, Case{2, "0.##", "2"},
                          Case{1234567, "n0", "1,234,567"}, Case{1234.5, "N2", "1,234.50"}, Case{999, "N0", "999"},
                          Case{3.14159, "F1", "3.1"}, Case{1234567, "#,##0", "1,234,567"}, Case{0.25, "", "0.25"}}) {
        EXPECT_EQ(MathHelper::FormatNumber(c.value, c.format, nullptr), c.expected) << c.value << " " << c.format;
    }
}
