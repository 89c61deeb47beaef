#pragma once
// The sizes a level may ask of the track builders. Every count the builders derive from level data
// (mesh rings and vertices, bricks, road pieces) follows from these, so a typing slip in a level or
// pattern file costs one rejected element or pattern, never a crash, a hang or all the memory.
#include <cstddef>
#include <string>
#include <vector>

namespace Quillo {

struct GamePlayElementInfo;

namespace LevelBounds {

// Road one pattern entry may lay, after its length multiplier and the level stretch (shipped: 6 to 40).
inline constexpr float kMaxPatternLength = 1000.0f;
// Road a whole level may lay; entries past it are not built.
inline constexpr float kMaxTrackLength = 20000.0f;
// Pattern entries one level may lay (shipped: under 20); the rest of a longer list is not built.
inline constexpr std::size_t kMaxPatternEntries = 1000;
// Elements one level may place (shipped: under 60); the rest of a longer list is not built.
inline constexpr int kMaxLevelElements = 4000;
// Element extents and offsets, after the stretch.
inline constexpr float kMaxElementLength = 500.0f;
inline constexpr float kMaxElementSize = 50.0f;  // width and height
inline constexpr float kMaxLateral = 50.0f;      // |positionX|
inline constexpr float kMaxHeight = 100.0f;      // |positionY|
// A brick wall lays round(length) bricks across each line.
inline constexpr float kMaxBricksAcross = 30.0f;

// Why the element cannot be built, as "<key> <value> <what>", or empty when it fits. Call it with
// positionZ still relative to the pattern's start.
std::string CheckElement(const GamePlayElementInfo& element);
// Brings a value its class reads as an index (a colour slot, an animal kind, an operation) into that
// class's range; one "<key> <value> is outside [a, b]; <n> is used" per change.
std::vector<std::string> ClampElement(GamePlayElementInfo& element);

}  // namespace LevelBounds
}  // namespace Quillo
