#pragma once
// The difficulty curve as a picture: each level's score over the level order, on bands of its theme
// with a mark at each theme change, the lesson levels picked out, and the mean of each block of ten.
#include <string>
#include <vector>

#include "game/bot/Difficulty.h"

namespace engine {
struct Image;
}

namespace Quillo::Bot {

engine::Image DrawDifficultyPlot(const std::vector<CurvePoint>& curve, int width = 1200, int height = 600);
// False when the file cannot be written.
bool WriteDifficultyPlot(const std::string& file, const std::vector<CurvePoint>& curve);

}  // namespace Quillo::Bot
