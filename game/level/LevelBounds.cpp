/*
 * Checks one element's sizes before it is built and pulls its colour index into its class's range.
 * CheckElement only reports, stopping at the first field out of bounds, while ClampElement changes
 * the element it is given and returns a note per change.
 */
#include "game/level/LevelBounds.h"

#include <cmath>

#include <fmt/format.h>

#include "game/elements/GamePlayElementInfo.h"

namespace Quillo::LevelBounds {

namespace {

// "<key> <value> is outside [min, max]" when the value is, else empty.
std::string Outside(const char* key, float value, float min, float max) {
    // Written as a test for the accepted range so that NaN, which fails both comparisons, is
    // reported as outside.
    if (value >= min && value <= max) return {};
    return fmt::format("{} {} is outside [{}, {}]", key, value, min, max);
}

}  // namespace

std::string CheckElement(const GamePlayElementInfo& e) {
    struct Bound {
        const char* key;
        float value, min, max;
    };
    const Bound bounds[] = {
        {"positionX", e.positionX, -kMaxLateral, kMaxLateral},
        {"positionY", e.positionY, -kMaxHeight, kMaxHeight},
        {"positionZ", e.positionZ, -kMaxPatternLength, kMaxPatternLength},
        {"length", e.length, -kMaxElementLength, kMaxElementLength},
        {"width", e.width, -kMaxElementSize, kMaxElementSize},
        {"height", e.height, -kMaxElementSize, kMaxElementSize},
    };
    for (const Bound& b : bounds) {
        if (std::string why = Outside(b.key, b.value, b.min, b.max); !why.empty()) return why;
    }
    // The table above also admits negative and long lengths, so walls get a tighter test on the
    // rounded value: 30.4 rounds to 30 and passes, 30.5 rounds to 31 and is refused.
    if (e.classType == "BreakableWallTrap") {
        // The length counts the bricks across: none would be no wall, many would never finish building.
        if (std::string why = Outside("length", std::round(e.length), 1.0f, kMaxBricksAcross); !why.empty()) {
            return why + " (bricks across)";
        }
    }
    return {};
}

std::vector<std::string> ClampElement(GamePlayElementInfo& e) {
    struct Range {
        const char* classType;
        const char* key;
        int GamePlayElementInfo::*field;
        int min, max;
    };
    // Colour slots (three per theme), the eleven animal kinds, the four operations.
    static const Range kRanges[] = {
        {"ColorPortal", "colorIndex", &GamePlayElementInfo::colorIndex, 0, 2},
        {"OperationPortal", "colorIndex", &GamePlayElementInfo::colorIndex, 0, 3},
        {"BaseAnimal", "colorIndex", &GamePlayElementInfo::colorIndex, 0, 10},
    };
    std::vector<std::string> notes;
    for (const Range& r : kRanges) {
        if (e.classType != r.classType) continue;
        int& v = e.*r.field;
        if (v >= r.min && v <= r.max) continue;
        const int nearest = v < r.min ? r.min : r.max;
        // The note is built before v is overwritten, so it can show both values: a ColorPortal
        // with colorIndex 7 is reported as 7 and ends up at 2.
        notes.push_back(fmt::format("{} {} is outside [{}, {}]; {} is used", r.key, v, r.min, r.max, nearest));
        v = nearest;
    }
    return notes;
}

}  // namespace Quillo::LevelBounds
