// The difficulty score from a bot's run and random-steering runs, and the rules a catalogue's curve
// keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "game/bot/Difficulty.h"
#include "game/bot/DifficultyPlot.h"

using namespace Quillo;
using Bot::CurvePoint;

namespace {

AutoPlayer::Run EndedAt(float distance, bool won = false) {
    AutoPlayer::Run run;
    run.distance = distance;
    run.won = won;
    return run;
}

}  // namespace

TEST(Difficulty, ARunMeetsTheHazardsUpToWhereItEndedAndEndsAtTheOneItStoppedShortOf) {
    const std::vector<Bot::Hazard> hazards{{"trap", 100.0f, 102.0f, 0.0f}, {"wall", 200.0f, 200.0f, 6.0f}};
    // Short of everything; at the trap; just before the trap (its crash); between the two; at the
    // wall's face; through to the finish.
    const std::vector<AutoPlayer::Run> runs{EndedAt(50.0f),  EndedAt(101.0f), EndedAt(97.5f),
                                            EndedAt(150.0f), EndedAt(198.0f), EndedAt(260.0f, true)};
    const auto outcomes = Bot::HazardOutcomes(hazards, runs);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].reached, 5);
    EXPECT_EQ(outcomes[0].passed, 3);
    EXPECT_EQ(outcomes[1].reached, 2);
    EXPECT_EQ(outcomes[1].passed, 1);
    EXPECT_FLOAT_EQ(outcomes[0].survival(), 0.6f);
    EXPECT_FLOAT_EQ(Bot::HazardOutcomes(hazards, {EndedAt(10.0f)})[1].survival(), 1.0f) << "none reached it";
}

TEST(Difficulty, ScoreWeighsRandomDeathsClearanceWallExcessAndSteering) {
    struct Case {
        const char* name;
        float closestTrap;
        std::vector<AutoPlayer::WallPass> walls;
        int corrections;  // over 10 s
        std::vector<std::pair<int, int>> hazards;  // reached, passed
        Bot::DifficultyScore expected;
    };
    const Case cases[] = {
        {"nothing in the way", -1.0f, {}, 0, {}, {0, 0, 0, 0, 0}},
        // Five of eight encounters ended the run, pooled over both hazards.
        {"random deaths pooled", -1.0f, {}, 0, {{6, 2}, {2, 1}}, {5.0f / 8.0f, 0, 0, 0, 25.0f}},
        {"a trap half the scale away", 0.25f, {}, 0, {}, {0, 0.5f, 0, 0, 10.0f}},
        {"a trap far away", 2.0f, {}, 0, {}, {0, 0, 0, 0, 0}},
        // The tightest wall counts; one never reached does not.
        {"walls", -1.0f, {{100, 6, 9}, {200, 10, 12}, {300, 20, -1}}, 0, {}, {0, 0, 0.8f, 0, 16.0f}},
        {"a tower too light", -1.0f, {{100, 6, 4}}, 0, {}, {0, 0, 1.0f, 0, 20.0f}},
        {"a tower twice the wall", -1.0f, {{100, 6, 13}}, 0, {}, {0, 0, 0, 0, 0}},
        {"steering", -1.0f, {}, 15, {}, {0, 0, 0, 0.5f, 10.0f}},
        {"steering capped", -1.0f, {}, 90, {}, {0, 0, 0, 1.0f, 20.0f}},
    };
    for (const Case& c : cases) {
        AutoPlayer::Run bot;
        bot.seconds = 10.0f;
        bot.closestTrap = c.closestTrap;
        bot.walls = c.walls;
        bot.corrections = c.corrections;
        std::vector<Bot::HazardOutcome> hazards;
        for (const auto& [reached, passed] : c.hazards) hazards.push_back({{"trap", 0, 0, 0}, reached, passed});
        const Bot::DifficultyScore s = Bot::ScoreLevel(bot, hazards);
        EXPECT_NEAR(s.random, c.expected.random, 1e-5f) << c.name;
        EXPECT_NEAR(s.clearance, c.expected.clearance, 1e-5f) << c.name;
        EXPECT_NEAR(s.walls, c.expected.walls, 1e-5f) << c.name;
        EXPECT_NEAR(s.steering, c.expected.steering, 1e-5f) << c.name;
        EXPECT_NEAR(s.score, c.expected.score, 1e-4f) << c.name;
    }
}

namespace {

// Twenty levels, a theme change every five: each theme's levels rise, and each new theme starts
// lower than the last level before it.
std::vector<CurvePoint> GoodCurve() {
    std::vector<CurvePoint> curve;
    for (int level = 1; level <= 20; ++level) {
        const int place = (level - 1) % 5;
        curve.push_back({level, 10.0f + static_cast<float>(level) + 2.0f * static_cast<float>(place),
                         level > 1 && place == 0, ((level - 1) / 5) % 2 == 1, level <= 2});
    }
    return curve;
}

}  // namespace

TEST(Difficulty, TheCurveRulesNameTheLevelsThatBreakThem) {
    struct Case {
        const char* name;
        void (*change)(std::vector<CurvePoint>&);
        std::string fault;  // empty: none
    };
    const Case cases[] = {
        {"a steady curve", [](std::vector<CurvePoint>&) {}, ""},
        {"no breather", [](std::vector<CurvePoint>& c) { c[5].score = c[4].score + 1.0f; },
         "level 6 opens a new theme at 24.0, no breather after the 23.0 of level 5"},
        {"a jump", [](std::vector<CurvePoint>& c) { c[12].score += 10.0f; }, "level 13 scores 37.0, 13.0 above level 12"},
        {"a block no harder", [](std::vector<CurvePoint>& c) {
             for (int i = 10; i < 20; ++i) c[static_cast<std::size_t>(i)].score -= 15.0f;
         }, "levels 11-20 average 14.5, not above the 19.5 of levels 1-10"},
    };
    for (const Case& c : cases) {
        std::vector<CurvePoint> curve = GoodCurve();
        c.change(curve);
        const std::vector<std::string> faults = Bot::CurveFaults(curve);
        if (c.fault.empty()) {
            EXPECT_TRUE(faults.empty()) << c.name << ": " << (faults.empty() ? "" : faults.front());
            continue;
        }
        ASSERT_EQ(faults.size(), 1u) << c.name << ": " << (faults.empty() ? "none" : faults.back());
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << c.name << ": " << faults[0];
    }
}

TEST(Difficulty, ThePlotShowsEachLevelOnItsThemeWithTheLessonsPickedOut) {
    const std::vector<CurvePoint> curve = GoodCurve();
    const engine::Image image = Bot::DrawDifficultyPlot(curve, 800, 400);
    ASSERT_EQ(image.width, 800);
    ASSERT_EQ(image.height, 400);
    // Count the pixels of the theme bands and the lesson and level marks.
    int city = 0, water = 0, lesson = 0, points = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const glm::u8vec4 p = image.At(x, y);
            city += p == glm::u8vec4(236, 232, 224, 255);
            water += p == glm::u8vec4(218, 236, 246, 255);
            lesson += p == glm::u8vec4(40, 160, 80, 255);
            points += p == glm::u8vec4(40, 90, 190, 255);
        }
    }
    EXPECT_GT(city, 1000);
    EXPECT_GT(water, 1000);
    // Two lesson levels, plus the key's mark, about 100 pixels each.
    EXPECT_GT(lesson, 200);
    EXPECT_LT(lesson, 400);
    EXPECT_GT(points, 18 * 60);
}
