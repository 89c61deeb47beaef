#pragma once
// The command lines of the game and of the level tool. Both are read in CommandLine.cpp, the one file
// that compiles the parser library, which costs seconds in every file that includes it.
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace Quillo::Cli {

// What the game was asked to do.
struct GameOptions {
    bool headless = false;
    std::string screenshot;
    bool autoplay = false;
    std::string autoplayMode;  // empty or "bot": the bot; "random": the careless one
    std::string window = "540x960";
    std::optional<long long> frames;
    std::string dataDir;
    std::optional<unsigned long long> seed;
    std::string statsFile;
    std::optional<long long> level;  // the game's numbering, from 1
    std::string recordAudio;
    bool uncapped = false;
    bool virtualClock = false;
    int tourFrames = 0;
    // Full resolution by default: on a software rasteriser the upscale blit costs more than the
    // smaller 3D pass saves. Slower machines can still ask for less.
    float renderScale = 1.0f;
    std::optional<long long> shopTab;  // from 1
    std::string popup;  // opened over the home screen once it can be used
};

// What the level tool's check was asked to do.
struct CheckOptions {
    std::string jsonFile;
    std::string plotFile;
    unsigned seed = 1000;
    int randomRuns = 16;
    int jobs = 4;
    bool curve = false;
};

// What the level tool was asked to do: one of its commands and that command's arguments.
struct LevelToolOptions {
    enum class Command { Obj, Preview, Check, Icons };
    Command command = Command::Obj;
    long long level = 0;  // obj and preview: the level's number, from 1
    std::string file;
    std::string window = "1800x1000";
    std::optional<float> runnerAt;
    CheckOptions check;
    std::optional<long long> checkLevel;  // check --level
    std::string iconDir;
    std::vector<int> iconSizes{16, 24, 32, 48, 64, 128, 256, 512};
};

// Read a command line into `options`. An exit code when the program stops here: 0 after the help was
// shown, the parser's code after a message naming what was wrong.
std::optional<int> ParseGame(int argc, char** argv, GameOptions& options);
std::optional<int> ParseLevelTool(int argc, char** argv, LevelToolOptions& options);

// The catalogue index of level `number` (counted from 1), or -1 with `error` set when the catalogue
// of `count` levels has no such level.
inline int LevelIndexFromNumber(long long number, int count, std::string& error) {
    if (count <= 0) {
        error = "the catalogue has no levels";
        return -1;
    }
    if (number < 1 || number > count) {
        error = fmt::format("there is no level {}: the levels are numbered 1 to {}", number, count);
        return -1;
    }
    return static_cast<int>(number - 1);
}

}  // namespace Quillo::Cli
