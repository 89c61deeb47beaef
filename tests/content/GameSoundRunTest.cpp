// The game binary's sound, end to end: a headless level tells the log which sounds it played, and
// --record-audio writes what the mixer produced to a WAV file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/io/TempDir.h"
#include "tests/content/GameRun.h"

using Quillo::test::RunGame;

TEST(GameSound, AHeadlessLevelLogsTheSoundsItPlayed) {
    engine::io::TempDir dir;
    const auto [status, log] = RunGame(dir, "--autoplay --frames 4000");
    ASSERT_EQ(status, 0) << log;
    // Level 1 has coins and enough animals and a wall to fill the fever gauge, level 2 a colour
    // portal; the mount runs all the way.
    struct Level {
        const char* line;
        std::vector<const char*> roles;
    };
    for (const Level& level : {Level{"SoundManager - level 1 won: played ", {"footStep x", "collectRight x", "fever x1"}},
                               Level{"SoundManager - level 2 won: played ", {"footStep x", "colorChange x"}}}) {
        const auto at = log.find(level.line);
        ASSERT_NE(at, std::string::npos) << log;
        const std::string line = log.substr(at, log.find('\n', at) - at);
        for (const char* role : level.roles) EXPECT_NE(line.find(role), std::string::npos) << line;
    }
}

TEST(GameSound, RecordAudioWritesTheMixToA16BitWav) {
    engine::io::TempDir dir;
    const std::string wav = (dir.path() / "run.wav").string();
    const auto [status, log] = RunGame(dir, "--frames 90 --record-audio '" + wav + "'");
    ASSERT_EQ(status, 0) << log;
    std::ifstream in(wav, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 44u) << log;
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(bytes[34], 16) << "16 bits a sample";
    const std::uint32_t rate = bytes[24] | bytes[25] << 8 | bytes[26] << 16;
    const std::size_t frameBytes = 2u * bytes[22];
    // Paced to real time: 90 frames at 60 per second make at least 1.5 s of audio (more when frames
    // take longer than 1/60 s, as under a sanitizer on a busy machine).
    const double seconds = static_cast<double>(bytes.size() - 44) / frameBytes / rate;
    EXPECT_GE(seconds, 1.45);
    // The menu's music has started by the end.
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = bytes.size() - rate / 4 * frameBytes; i + 1 < bytes.size(); i += 2, ++n) {
        const auto s = static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8);
        sum += static_cast<double>(s) * s;
    }
    EXPECT_GT(std::sqrt(sum / static_cast<double>(n)), 300.0) << log;
    EXPECT_NE(log.find("per second of audio"), std::string::npos) << log;
}
