#pragma once
// The ideas levels bring in, for authors and the level check: what a level shows is the element
// kinds it places (ElementKind) and the road it lays ("Ramp", "Hole", "BankedClimb", "BankedTurn");
// kinds that every entry placing one of them also places (a moving saw and its upright twin) are one
// idea, named "A+B". An idea is new in the first level of the list that shows it.
#include <memory>
#include <string>
#include <vector>

namespace Quillo {

class LevelInfo;

struct LevelIdeas {
    std::vector<std::string> shown;  // sorted
    std::vector<std::string> first;  // those not shown by an earlier level, sorted
};

// One entry per level, in list order; a missing level shows nothing.
std::vector<LevelIdeas> IdeasByLevel(const std::vector<std::shared_ptr<const LevelInfo>>& levels);

}  // namespace Quillo
