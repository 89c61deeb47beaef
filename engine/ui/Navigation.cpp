/*
 * Picks a rectangle out of a list by geometry alone, comparing centres and, for the starting
 * choice, areas. Each function scans the list in order and returns an index into it, or -1 when
 * nothing qualifies, so callers must check the result before indexing. No state is kept between
 * calls.
 */
#include "engine/ui/Navigation.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace engine::ui {

int Navigation::Step(const std::vector<Rect>& rects, int from, glm::vec2 direction) {
    if (from < 0 || from >= static_cast<int>(rects.size())) return -1;
    const glm::vec2 origin = rects[static_cast<std::size_t>(from)].center();
    const float cone = std::cos(glm::radians(60.0f));
    int best = -1;
    bool bestInCone = false;
    float bestScore = std::numeric_limits<float>::max();
    for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
        if (i == from) continue;
        const glm::vec2 v = rects[static_cast<std::size_t>(i)].center() - origin;
        const float ahead = glm::dot(v, direction);
        // The half-unit margin drops controls level with the origin or behind it.
        if (ahead <= 0.5f) continue;
        const float side = std::fabs(v.x * direction.y - v.y * direction.x);
        // Compares cosines without dividing: for direction (1, 0) and v (10, 10), ahead is 10 and
        // the limit about 7.07, so it is inside.
        const bool inCone = ahead >= cone * glm::length(v);
        const float score = ahead + 2.0f * side;
        // The first candidate inside the cone replaces one outside it whatever the scores; scores
        // only decide between candidates on the same side of that test.
        if ((inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
            best = i;
            bestInCone = inCone;
            bestScore = score;
        }
    }
    return best;
}

int Navigation::Default(const std::vector<Rect>& rects) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
        if (best < 0) {
            best = i;
            continue;
        }
        const Rect& r = rects[static_cast<std::size_t>(i)];
        const Rect& b = rects[static_cast<std::size_t>(best)];
        const float area = r.width * r.height, bestArea = b.width * b.height;
        // Areas within a percent are equal: the reading order decides.
        if (area > bestArea * 1.01f) {
            best = i;
        } else if (area >= bestArea * 0.99f) {
            const glm::vec2 c = r.center(), bc = b.center();
            if (c.y > bc.y + 0.5f || (std::fabs(c.y - bc.y) <= 0.5f && c.x < bc.x)) best = i;
        }
    }
    return best;
}

int Navigation::Nearest(const std::vector<Rect>& rects, glm::vec2 point) {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
        const float d = glm::length(rects[static_cast<std::size_t>(i)].center() - point);
        // The strict comparison keeps the earlier index when distances tie.
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace engine::ui
