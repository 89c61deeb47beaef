// The game's and the level tool's command lines: numbers out of range are refused with one short
// line, and level numbers are the game's own, counted from 1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "engine/io/AtomicFile.h"
#include "tests/engine/io/TempDir.h"

namespace {

// Runs the built game and the level tool through the shell and checks their exit codes and printed
// text. RunTool captures both output streams in a file in a temporary directory and returns the
// text with the exit code. One test gives the two programs bad numbers; the other runs a valid
// level check and looks at the printed table and the JSON file.
struct Result {
    int exitCode = -1;
    std::string output;
};

Result RunTool(const std::string& binary, const std::string& args) {
    engine::test::TempDir dir;
    const std::string out = (dir / "out.txt").string();
    // Appended into reserved room: g++ 12 warns wrongly about the short-string path of operator+.
    std::string cmd;
    cmd.reserve(1024);
    // Standard error is redirected after standard output, so both end up in the same file. The
    // arguments go in unquoted, and the shell splits them at spaces.
    cmd.append(binary).append(" ").append(args).append(" > ").append(out).append(" 2>&1");
    const int status = std::system(cmd.c_str());
    // An exit code exists only after a normal exit; any other status becomes -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, engine::io::ReadFile(out).value_or("")};
}

}  // namespace

TEST(CommandLine, BadNumbersAreRefusedWithOneShortLine) {
    enum Binary { kGame, kTool };
    const struct {
        Binary binary;
        const char* args;
        const char* says;
    } cases[] = {
        {kGame, "--frames -3", "--frames: wants a whole number of at least 0, not -3"},
        {kGame, "--seed -1", "--seed: wants a whole number of at least 0, not -1"},
        {kGame, "--level 0", "--level: wants a whole number of at least 1, not 0"},
        {kGame, "--level 999", "there is no level 999: the levels are numbered 1 to "},
        {kTool, "check --level 999", "there is no level 999: the levels are numbered 1 to "},
        {kTool, "check --level -1", "--level: wants a whole number of at least 1, not -1"},
        {kTool, "check --seed -1", "--seed: wants a whole number of at least 0, not -1"},
        {kTool, "check --seed 4294967296", "--seed: 4294967296 is too large (at most 4294967295)"},
        {kTool, "obj 0 unused.obj", "N: wants a whole number of at least 1, not 0"},
        {kTool, "obj 999 unused.obj", "there is no level 999: the levels are numbered 1 to "},
    };
    for (const auto& c : cases) {
        const Result r = RunTool(c.binary == kGame ? QUILLO_BINARY " --headless" : QUILLO_LEVEL_BINARY, c.args);
        EXPECT_NE(r.exitCode, 0) << c.args;
        // Looks for a substring, so the expected texts that stop at "1 to " don't depend on how
        // many levels there are.
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << " printed:\n" << r.output;
        // The limit covers the whole output, so a long usage text printed beside the message would
        // fail here.
        EXPECT_LT(r.output.size(), 200u) << c.args << " printed:\n" << r.output;
    }
}

TEST(CommandLine, TheLevelToolChecksTheLevelThePlayerCallsLevelOne) {
    engine::test::TempDir dir;
    const Result r = RunTool(QUILLO_LEVEL_BINARY, "check --level 1 --json " + (dir / "check.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The header and exactly one row, numbered 1.
    const std::size_t row = r.output.find('\n') + 1;
    // Ten characters from the start of the second line: four spaces, the level number and five
    // spaces.
    EXPECT_EQ(r.output.substr(row, 10), "    1     ") << r.output;
    // The row's line break must be the last character printed, so a second row would fail.
    EXPECT_EQ(r.output.find('\n', row) + 1, r.output.size()) << r.output;
    EXPECT_NE(engine::io::ReadFile(dir / "check.json").value_or("").find("\"level\": 1,"), std::string::npos);
}
