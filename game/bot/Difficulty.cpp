#include "game/bot/Difficulty.h"

#include <algorithm>
#include <fmt/format.h>

namespace Quillo::Bot {

namespace {

// A run that stopped this far short of a hazard's start met it (the wall's face stands before its
// middle, the fall starts at the hole's edge); one that went this far past its end is through.
constexpr float kReachSlack = 3.0f;
constexpr float kPastSlack = 1.5f;

constexpr float kClearanceScale = 0.5f;  // metres: clearance at and beyond this is easy
constexpr float kStrokesScale = 3.0f;    // strokes per second that count as the hardest steering

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

std::vector<HazardOutcome> HazardOutcomes(const std::vector<Hazard>& hazards, const std::vector<AutoPlayer::Run>& runs) {
    std::vector<HazardOutcome> out;
    out.reserve(hazards.size());
    for (const Hazard& h : hazards) {
        HazardOutcome outcome{h};
        for (const AutoPlayer::Run& run : runs) {
            if (!run.won && run.distance < h.from - kReachSlack) continue;
            ++outcome.reached;
            if (run.won || run.distance > h.to + kPastSlack) ++outcome.passed;
        }
        out.push_back(outcome);
    }
    return out;
}

DifficultyScore ScoreLevel(const AutoPlayer::Run& bot, const std::vector<HazardOutcome>& hazards) {
    DifficultyScore s;
    // Pooled over the hazards, so one met by a single run weighs as little as it tells.
    int reached = 0, ended = 0;
    for (const HazardOutcome& h : hazards) {
        reached += h.reached;
        ended += h.reached - h.passed;
    }
    s.random = reached > 0 ? static_cast<float>(ended) / static_cast<float>(reached) : 0.0f;
    s.clearance = bot.closestTrap < 0.0f ? 0.0f : 1.0f - Clamp01(bot.closestTrap / kClearanceScale);
    float excess = 1e30f;
    for (const AutoPlayer::WallPass& wall : bot.walls) {
        if (wall.tower < 0.0f || wall.needed <= 0.0f) continue;
        excess = std::min(excess, (wall.tower - wall.needed) / wall.needed);
    }
    s.walls = excess > 1e29f ? 0.0f : 1.0f - Clamp01(excess);
    const float strokesPerSecond = bot.seconds > 0.0f ? static_cast<float>(bot.corrections) / bot.seconds : 0.0f;
    s.steering = Clamp01(strokesPerSecond / kStrokesScale);
    s.score = 100.0f * (0.4f * s.random + 0.2f * s.clearance + 0.2f * s.walls + 0.2f * s.steering);
    return s;
}

std::vector<std::string> CurveFaults(const std::vector<CurvePoint>& curve) {
    std::vector<std::string> faults;
    if (curve.empty()) return faults;
    const auto [lo, hi] = std::minmax_element(curve.begin(), curve.end(),
                                              [](const CurvePoint& a, const CurvePoint& b) { return a.score < b.score; });
    const float maxStep = (hi->score - lo->score) / 5.0f;

    // Blocks of ten by level number; a short last block counts as it is.
    std::vector<float> sums, counts;
    for (const CurvePoint& p : curve) {
        const std::size_t block = static_cast<std::size_t>(std::max(0, p.level - 1) / 10);
        if (sums.size() <= block) sums.resize(block + 1, 0.0f), counts.resize(block + 1, 0.0f);
        sums[block] += p.score;
        counts[block] += 1.0f;
    }
    for (std::size_t b = 1; b < sums.size(); ++b) {
        if (counts[b] == 0.0f || counts[b - 1] == 0.0f) continue;
        const float before = sums[b - 1] / counts[b - 1], now = sums[b] / counts[b];
        if (now <= before) {
            faults.push_back(fmt::format("levels {}-{} average {:.1f}, not above the {:.1f} of levels {}-{}", b * 10 + 1,
                                         b * 10 + 10, now, before, b * 10 - 9, b * 10));
        }
    }
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const CurvePoint& p = curve[i];
        const CurvePoint& before = curve[i - 1];
        if (p.level != before.level + 1) continue;
        if (p.newTheme && p.score >= before.score) {
            faults.push_back(fmt::format("level {} opens a new theme at {:.1f}, no breather after the {:.1f} of level {}",
                                         p.level, p.score, before.score, before.level));
        }
        if (p.score - before.score > maxStep) {
            faults.push_back(fmt::format("level {} scores {:.1f}, {:.1f} above level {}: more than a fifth of the range ({:.1f})",
                                         p.level, p.score, p.score - before.score, before.level, maxStep));
        }
    }
    return faults;
}

}  // namespace Quillo::Bot
