#include "game/level/LevelIdeas.h"

#include <algorithm>
#include <map>
#include <set>

#include "game/level/ElementKind.h"
#include "game/level/LevelInfo.h"

namespace Quillo {

namespace {

using Kinds = std::set<std::string>;

// The road one pattern entry lays, when it is more than a straight or a plain turn.
const char* RoadIdea(const LevelInfo::LevelPatternInfo& entry) {
    switch (entry.roadShape) {
        case LevelInfo::RoadShape::Ramp: return "Ramp";
        case LevelInfo::RoadShape::TurnRamp: return "BankedClimb";
        case LevelInfo::RoadShape::Hole: return kHoleKind.data();
        case LevelInfo::RoadShape::Turn: return entry.roadTorsionAngle != 0 ? "BankedTurn" : nullptr;
        case LevelInfo::RoadShape::Straight: break;
    }
    return nullptr;
}

// The kinds one pattern entry places, with the entry's overrides applied.
Kinds EntryKinds(const LevelInfo::LevelPatternInfo& entry) {
    Kinds kinds;
    if (!entry.levelPattern) return kinds;
    for (std::size_t k = 0; k < entry.levelPattern->elements.size(); ++k) {
        GamePlayElementInfo e = entry.levelPattern->elements[k].Clone();
        entry.elementInfoOverrides.Apply(static_cast<int>(k), e);
        if (e.isActive) kinds.insert(ElementKind(e));
    }
    return kinds;
}

}  // namespace

std::vector<LevelIdeas> IdeasByLevel(const std::vector<std::shared_ptr<const LevelInfo>>& levels) {
    std::vector<std::vector<Kinds>> entries(levels.size());
    std::vector<Kinds> roads(levels.size());
    // For each kind, the kinds every entry placing it places too; kinds that go with each other both
    // ways are one idea. The road is an idea of its own, whatever is placed on it.
    std::map<std::string, Kinds> together;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (!levels[i]) continue;
        for (const auto& entry : levels[i]->patterns) {
            const Kinds kinds = EntryKinds(entry);
            for (const std::string& k : kinds) {
                auto [it, fresh] = together.try_emplace(k, kinds);
                if (fresh) continue;
                Kinds kept;
                std::set_intersection(it->second.begin(), it->second.end(), kinds.begin(), kinds.end(),
                                      std::inserter(kept, kept.end()));
                it->second = std::move(kept);
            }
            entries[i].push_back(kinds);
            if (const char* road = RoadIdea(entry)) roads[i].insert(road);
        }
    }
    // Each kind's idea: itself joined by every kind it always comes with, and that always comes with it.
    std::map<std::string, std::string> ideaOf;
    for (const auto& [kind, with] : together) {
        std::string& name = ideaOf[kind];
        for (const std::string& other : with) {
            if (other != kind && !together[other].contains(kind)) continue;
            name += (name.empty() ? "" : "+") + other;
        }
    }
    std::vector<LevelIdeas> out(levels.size());
    Kinds seen;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        Kinds shown = roads[i];
        for (const Kinds& kinds : entries[i]) {
            for (const std::string& k : kinds) shown.insert(ideaOf[k]);
        }
        out[i].shown.assign(shown.begin(), shown.end());
        for (const std::string& idea : shown) {
            if (seen.insert(idea).second) out[i].first.push_back(idea);
        }
    }
    return out;
}

}  // namespace Quillo
