/*
 * Turns a track element into the name of its kind and tells whether a string is such a name. Traps
 * and weight walls go through tables indexed by the element's value or colour slot, while other
 * elements keep their class name unchecked. The name test searches the same tables plus the class
 * list, with exact, case-sensitive matches.
 */
#include "game/level/ElementKind.h"

#include <algorithm>
#include <array>

#include "game/elements/GamePlayElementInfo.h"
#include "game/elements/Trap.h"

namespace Quillo {

namespace {

// By trap value, in the order of the trap models.
constexpr std::array<std::string_view, 12> kTrapKinds = {
    "Swatter",  "Pendulum",        "RotatingHammer", "AlternateDoors",    "Spring",           "SpikeBall",
    "FixedSaw", "MovingSaw",       "FixedUprightSaw", "MovingUprightSaw", "FixedSpikedRoller", "MovingSpikedRoller",
};
// Checks the count only: a reordered trap enum still compiles but shifts the names.
static_assert(kTrapKinds.size() == Trap::kTrapTypeCount, "every trap type needs a kind name, in enum order");
// By colour slot, in the order of the catalogue's destructible models.
constexpr std::array<std::string_view, 2> kWallKinds = {"LightWall", "SteelWall"};

constexpr std::array<std::string_view, 15> kClasses = {
    "Platform",      "Slope",          "BaseAnimal",     "Trap",       "RotatingPlatform",
    "DestructibleObjectBase", "BreakableWallTrap", "WallGPE", "ColorPortal", "OperationPortal",
    "CollectibleSoftCurrency", "CollectibleKey", "GenericCollectible", "AnimalAura", "CrowdMine",
};

// Out-of-range slots take the nearest model, as the elements themselves do.
template <std::size_t N>
std::string Pick(const std::array<std::string_view, N>& names, int index) {
    // With the 12 trap names, index 7 gives "MovingSaw", 20 is clamped to 11 and gives
    // "MovingSpikedRoller", and -1 gives "Swatter".
    return std::string(names[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(N) - 1))]);
}

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::string ElementKind(const GamePlayElementInfo& element) {
    if (element.classType == "Trap") return Pick(kTrapKinds, element.value);
    if (element.classType == "DestructibleObjectBase") return Pick(kWallKinds, element.colorIndex);
    return element.classType;
}

// "Trap" and "DestructibleObjectBase" pass as class names too, although ElementKind replaces both
// by a finer kind.
bool IsElementName(std::string_view name) {
    return name == kHoleKind || Contains(kClasses, name) || Contains(kTrapKinds, name) || Contains(kWallKinds, name);
}

}  // namespace Quillo
