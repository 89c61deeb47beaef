#include "game/track/StraightRings.h"

#include <algorithm>
#include <cstddef>

#include <glm/geometric.hpp>

int DropStraightRings(std::vector<glm::vec3>& vertices, std::vector<glm::vec2>& uvs, const std::vector<float>& ringDist, int ringSize,
                      float tolerance) {
    // A long flat quad lights and fogs like the short ones it replaces only while its corners do:
    // spans stay short enough for per-vertex fog to follow the distance closely.
    constexpr int kLongestSpan = 16;
    const int rings = static_cast<int>(ringDist.size());
    const auto at = [&](int ring, int k) { return static_cast<std::size_t>(ring * ringSize + k); };
    // Whether every ring strictly between `from` and `to` lies on the blend of the two.
    const auto straight = [&](int from, int to) {
        const float span = ringDist[static_cast<std::size_t>(to)] - ringDist[static_cast<std::size_t>(from)];
        if (!(span > 0.0f)) return false;
        for (int i = from + 1; i < to; ++i) {
            const float t = (ringDist[static_cast<std::size_t>(i)] - ringDist[static_cast<std::size_t>(from)]) / span;
            for (int k = 0; k < ringSize; ++k) {
                const glm::vec3 p = vertices[at(from, k)] + (vertices[at(to, k)] - vertices[at(from, k)]) * t;
                const glm::vec2 uv = uvs[at(from, k)] + (uvs[at(to, k)] - uvs[at(from, k)]) * t;
                const glm::vec3 dp = vertices[at(i, k)] - p;
                const glm::vec2 duv = uvs[at(i, k)] - uv;
                if (glm::dot(dp, dp) > tolerance * tolerance || glm::dot(duv, duv) > tolerance * tolerance) return false;
            }
        }
        return true;
    };
    int kept = 1;  // ring 0 stays where it is
    for (int from = 0; from + 1 < rings;) {
        // The longest straight span by bisection (a bend fails the first, one-ring test): each test
        // checks every ring it skips, so what is dropped always lies within the tolerance.
        int to = from + 1;
        if (from + 2 < rings && straight(from, from + 2)) {
            int hi = std::min(rings - 1, from + kLongestSpan);
            to = from + 2;
            while (to < hi) {
                const int mid = (to + hi + 1) / 2;
                if (straight(from, mid)) to = mid;
                else hi = mid - 1;
            }
        }
        if (to != kept) {
            std::copy_n(vertices.begin() + static_cast<std::ptrdiff_t>(at(to, 0)), ringSize, vertices.begin() + static_cast<std::ptrdiff_t>(at(kept, 0)));
            std::copy_n(uvs.begin() + static_cast<std::ptrdiff_t>(at(to, 0)), ringSize, uvs.begin() + static_cast<std::ptrdiff_t>(at(kept, 0)));
        }
        ++kept;
        from = to;
    }
    return kept;
}
