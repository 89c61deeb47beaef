#pragma once
// What the bot plans: the lateral lane it wants the runner at, from the track ahead and what it has
// seen on it; or, for a careless player, a random lane held for a random moment.
#include <random>
#include <vector>

#include "game/bot/TrackSight.h"

class BezierSpline;

namespace Quillo {

class AnimalStackManager;
class LevelGenerationManager;
class PlayerController;

namespace Bot {

// Where the floor is the road at distance s: between the road's edges, narrowed ones included.
void RoadEdges(const BezierSpline& spline, float roadWidth, float s, float& left, float& right);

// The lateral offset the bot wants the runner at (positive to the right): on the walkable road,
// clear of blocks it cannot climb and centred over holes, clear of traps (where moving ones will
// be when it gets there), through coins, keys and animals (the animals most when the tower is too
// light for the next weight wall).
float ChooseLane(const PlayerController& runner, const LevelGenerationManager& track, float currentTarget,
                 const std::vector<Sighting>& sightings = {}, const AnimalStackManager* stack = nullptr);

// A lane across the road, a new one every fraction of a second, blind to what lies ahead.
class RandomSteering {
public:
    void Reset(unsigned seed);
    float Lane(const PlayerController& runner, const LevelGenerationManager& track);

private:
    std::mt19937 m_random{1};
    float m_lane = 0;
    double m_until = -1;
};

}  // namespace Bot
}  // namespace Quillo
