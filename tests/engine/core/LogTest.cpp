#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Paths.h"
#include "tests/engine/io/TempDir.h"

using engine::Log;

// A fault that recurs every frame is written once a minute, with the count of what was left out;
// another fault has its own minute.
TEST(Log, RepeatedFaultsAreWrittenOncePerMinute) {
    Log::ResetRepeats();
    engine::Time::Reset();
    engine::LogCapture log;
    for (int i = 0; i < 23; ++i) {
        Log::ErrorOncePerMinute("disk", "could not write save " + std::to_string(i));
        engine::Time::state().realtime += 0.4;
    }
    Log::ErrorOncePerMinute("folder", "could not create folder");
    EXPECT_EQ(log.ErrorCount(), 2);
    EXPECT_TRUE(log.Contains("could not write save 0"));
    engine::Time::state().realtime += 60.0;
    Log::ErrorOncePerMinute("disk", "could not write save 23");
    EXPECT_TRUE(log.Contains("could not write save 23 (and 22 more times in the last minute)"));
    Log::ErrorOncePerMinute("disk", "could not write save 24");
    EXPECT_EQ(log.ErrorCount(), 3);
    engine::Time::Reset();
    Log::ResetRepeats();
}

// Every path query tries to create the data folder: when a file is in the way, that is one line a
// minute, not one per query.
TEST(Log, AFolderThatCannotBeCreatedIsReportedOncePerMinute) {
    Log::ResetRepeats();
    engine::Time::Reset();
    engine::io::TempDir dir;
    { std::ofstream(dir / "blocker") << "x"; }
    engine::LogCapture log;
    for (int i = 0; i < 23; ++i) EXPECT_FALSE(engine::io::Paths::EnsureDir(dir / "blocker" / "quillo"));
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("could not create folder"));
    Log::ResetRepeats();
}
