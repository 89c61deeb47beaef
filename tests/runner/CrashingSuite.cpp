// A suite for the suite runner's own check: a failure, two crashes and passing tests around them.
#include <cstdlib>

#include <gtest/gtest.h>

TEST(Mixed, PassesFirst) { EXPECT_EQ(2 + 2, 4); }
TEST(Mixed, FailsAnExpectation) { EXPECT_EQ(2 + 2, 5) << "this failure is the fixture's"; }
TEST(Mixed, Crashes) { std::abort(); }
TEST(Mixed, PassesAfterTheCrash) { EXPECT_EQ(2 * 3, 6); }
TEST(Mixed, CrashesAgain) { std::abort(); }
TEST(Mixed, PassesLast) { EXPECT_EQ(3 - 1, 2); }
// Not in the suite the check runs: never started.
TEST(Other, IsNeverRun) { std::abort(); }
