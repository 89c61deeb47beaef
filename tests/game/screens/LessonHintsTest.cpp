#include <gtest/gtest.h>

#include <map>

#include "engine/core/Log.h"
#include "game/screens/LessonHints.h"

namespace Quillo::test {

TEST(LessonHints, LinesFallDueBeforeTheirFirstElementOncePerLevelInTrackOrder) {
    const std::map<std::string, float> firsts = {{"Trap", 120}, {"BaseAnimal", 40}, {"WallGPE", 10}};
    const auto first = [&](const std::string& c) {
        auto it = firsts.find(c);
        return it == firsts.end() ? -1.0f : it->second;
    };
    LessonHints hints;
    engine::LogCapture log;
    // Authored out of track order; one names an element the level does not build.
    hints.Prepare({{"Trap", "TRAPS KILL"}, {"", "DRAG TO STEER"}, {"CrowdMine", "NEVER SHOWN"},
                   {"BaseAnimal", "ANIMALS JOIN"}, {"WallGPE", "EARLY WALL"}},
                  first, 25, "level_x");
    EXPECT_TRUE(log.Contains("level_x: no \"CrowdMine\" on the track"));
    EXPECT_EQ(hints.pending(), 4u);

    // The start line and the wall (lead reaches back past the start) are both due at once, one per call.
    const std::string* a = hints.Next(0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(*a, "DRAG TO STEER");
    const std::string* b = hints.Next(0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(*b, "EARLY WALL");
    EXPECT_EQ(hints.Next(0), nullptr);
    EXPECT_EQ(hints.Next(14.9f), nullptr);
    const std::string* c = hints.Next(15);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(*c, "ANIMALS JOIN");
    EXPECT_EQ(hints.Next(94), nullptr);
    // Far past the trap (the panel was busy): still given, then nothing more.
    const std::string* d = hints.Next(300);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(*d, "TRAPS KILL");
    EXPECT_EQ(hints.Next(300), nullptr);
    EXPECT_EQ(hints.pending(), 0u);

    // A new level starts afresh; without a way to find elements only the start lines stay.
    hints.Prepare({{"Trap", "TRAPS KILL"}, {"", "GO"}}, {}, 25, "level_y");
    EXPECT_EQ(hints.pending(), 1u);
}

}  // namespace Quillo::test
