#pragma once
// How hard a level is, from the margins the bot had on it and from how careless players fare: one
// score from 0 (nothing can go wrong) to 100, and the rules the scores of a whole catalogue keep so
// that difficulty rises in a long, steady curve.
//
// The score weighs four parts, each from 0 to 1:
//   random    of all the times random-steering runs reached one of the level's hazards, the share
//             that ended the run there;
//   clearance 1 - closest / 0.5 m, the bot's smallest clearance to a trap (0 without traps, and
//             never below 0);
//   walls     1 - the smallest excess of the bot's tower over a wall's weight, as a share of the
//             weight (0 without walls; a tower twice as heavy as the wall needs gives 0);
//   steering  the bot's steering strokes per second / 3.
//   score = 100 * (0.4 random + 0.2 clearance + 0.2 walls + 0.2 steering)
#include <string>
#include <vector>

#include "game/bot/AutoPlayer.h"

namespace Quillo::Bot {

// One hazard and how the random-steering runs fared at it.
struct HazardOutcome {
    Hazard hazard;
    int reached = 0;  // runs that got to it
    int passed = 0;   // and past it
    // The share of those that reached it and got past; 1 when none reached it.
    float survival() const { return reached > 0 ? static_cast<float>(passed) / static_cast<float>(reached) : 1.0f; }
};

// Tallies, for each hazard, the runs that reached it and those that got past it. A run that ended
// within a few steps before a hazard (the crash into a wall, the fall into a hole) ended at it.
std::vector<HazardOutcome> HazardOutcomes(const std::vector<Hazard>& hazards, const std::vector<AutoPlayer::Run>& runs);

struct DifficultyScore {
    float random = 0, clearance = 0, walls = 0, steering = 0;
    float score = 0;
};

DifficultyScore ScoreLevel(const AutoPlayer::Run& bot, const std::vector<HazardOutcome>& hazards);

// A level as the curve rules see it.
struct CurvePoint {
    int level = 0;  // numbered from 1
    float score = 0;
    bool newTheme = false;  // its theme differs from the level before it
    bool water = false;     // its theme is Water (else City)
    bool lesson = false;
};

// One line per broken rule, empty when the curve keeps them all: each block of ten levels scores
// higher on average than the block before; the first level of a new theme scores below the level
// before it (a breather); no level scores more than a fifth of the whole range above the level
// before it.
std::vector<std::string> CurveFaults(const std::vector<CurvePoint>& curve);

}  // namespace Quillo::Bot
