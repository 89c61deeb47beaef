#pragma once
// What a player meets on the road, one name per kind: a trap by the kind its value selects, a weight
// wall by its build, every other element by its class. Hint lines key on these names (or on a class),
// and the level check uses them to tell which levels bring in something new.
#include <string>
#include <string_view>

namespace Quillo {

struct GamePlayElementInfo;

// "Swatter", "MovingSaw", "SteelWall", ... for traps and weight walls; the class name otherwise.
std::string ElementKind(const GamePlayElementInfo& element);

// A gap in the road, for hint lines: it is no element but a player meets it like one.
inline constexpr std::string_view kHoleKind = "Hole";

// True for an element class the tracks build, one of the kind names above or kHoleKind.
bool IsElementName(std::string_view name);

}  // namespace Quillo
