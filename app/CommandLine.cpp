/*
 * Turns the arguments of the game and of the level tool into their option structs. Each entry
 * point binds struct fields by reference to a parser, so a field whose option is absent keeps the
 * default from the header. Values pass their validators as text before they are converted and
 * stored, and Parse turns whatever the parser throws into an exit code. Fields that no single
 * option can set are worked out last, once parsing has succeeded. An empty result means carry on;
 * any number, 0 included, means stop.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <limits>

#include <CLI/CLI.hpp>

#include "app/GameIcon.h"

namespace Quillo::Cli {

namespace {

// A whole number from `min` to `max`; anything else is refused with a short message naming it.
CLI::Validator WholeNumberFrom(long long min, long long max = std::numeric_limits<long long>::max()) {
    // The parser hands over the raw text, so this check sets the accepted spelling: from_chars
    // takes no leading blank or plus sign, and the whole text must be used up.
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            long long value = 0;
            const char* end = text.data() + text.size();
            const auto [ptr, ec] = std::from_chars(text.data(), end, value);
            // On overflow from_chars leaves value at 0, so only the error code shows it. The
            // maximum is compared only when the whole text was a number: with a maximum of 256,
            // 300 is too large, while 300x falls through to the next message.
            if (ec == std::errc::result_out_of_range || (ec == std::errc() && ptr == end && value > max)) {
                return fmt::format("{} is too large (at most {})", text, max);
            }
            // Empty text fails with an error code; 3.5 parses as 3 but stops at the point, so the
            // end pointer gives it away.
            if (ec != std::errc() || ptr != end || value < min) {
                return fmt::format("wants a whole number of at least {}, not {}", min, text);
            }
            // To the parser library an empty message means the value is accepted.
            return {};
        },
        fmt::format("INT>={}", min));
}

// Asking for help also arrives as an exception, so help and real errors share the one way out.
std::optional<int> Parse(CLI::App& cli, int argc, char** argv) {
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Prints the help or the error and gives the matching code. The 0 after help is still a
        // value in the optional, so callers must test whether there is a result, not whether it is
        // nonzero.
        return cli.exit(e);
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> ParseGame(int argc, char** argv, GameOptions& opt) {
    CLI::App cli{"Quillo - a casual 3D runner"};
    cli.add_flag("--headless", opt.headless, "Run without a window on a virtual clock of 1/60 s per frame");
    // 0 is allowed and differs from leaving the option out: the optional then holds 0 and the main
    // loop runs no frame.
    cli.add_option("--frames", opt.frames, "Run this many frames, then quit")->check(WholeNumberFrom(0));
    cli.add_option("--data-dir", opt.dataDir, "Keep the save file and preferences in this folder");
    cli.add_option("--seed", opt.seed, "Seed of the random draws")->check(WholeNumberFrom(0));
    // Only the lower bound can be checked here. The upper one depends on the catalogue, which main
    // compares once the content is loaded.
    cli.add_option("--level", opt.level, "Play level N (the first level is 1) for this session: a loss replays it, a win moves on")
        ->check(WholeNumberFrom(1));
    cli.add_option("--stats", opt.statsFile, "At exit, write run statistics as JSON to this file");
    cli.add_option("--screenshot", opt.screenshot,
                   "Render the frames (60 unless --frames says otherwise), write the last one to this PNG and quit");
    cli.add_option("--window", opt.window, "Window size in points, WxH (default 540x960)");
    // The value may be left out, and the list has to admit the empty text that a bare option
    // leaves.
    cli.add_option("--autoplay", opt.autoplayMode,
                   "A bot plays through the screens, by the same input a player uses; 'random' steers carelessly")
        ->expected(0, 1)
        ->check(CLI::IsMember({"", "bot", "random"}));
    cli.add_option("--record-audio", opt.recordAudio,
                   "Write what the mixer plays to this 16-bit PCM WAV file (frames are paced to real time)");
    cli.add_option("--render-scale", opt.renderScale,
                   "The 3D scene at this fraction of the window's resolution, scaled up under the UI at full (default 1)")
        ->check(CLI::Range(0.25f, 1.0f));
    cli.add_flag("--uncapped", opt.uncapped, "No frame-rate cap and no vertical sync (for measuring frame times)");
    cli.add_flag("--virtual-clock", opt.virtualClock,
                 "Every frame advances the game by exactly 1/60 s, in a window too (the same frames on every run)");
    cli.add_option("--shop", opt.shopTab, "Open the shop on tab N (the first is 1) once the home screen answers, by its buttons")
        ->check(WholeNumberFrom(1));
    cli.add_option("--popup", opt.popup,
                   "Open this popup (by class, e.g. SettingsPopup; RatingPopup:rate for its second step) over the home "
                   "screen once it can be used");
    // Zero is refused because tourFrames uses it for no tour.
    cli.add_option("--tour", opt.tourFrames, "Show every level in turn for this many frames each, then quit")
        ->check(CLI::PositiveNumber);
    if (auto exit = Parse(cli, argc, argv)) return exit;
    // The mode text is empty both without the option and with a bare one, so only the count tells
    // the two apart.
    opt.autoplay = cli.count("--autoplay") > 0;
    return std::nullopt;
}

std::optional<int> ParseLevelTool(int argc, char** argv, LevelToolOptions& opt) {
    CLI::App cli{"quillo-level - tools for Quillo's level designers"};
    // Exactly one command must be given; the choice of command at the end relies on it.
    cli.require_subcommand(1);
    auto* obj = cli.add_subcommand("obj", "Write level N's track as a Wavefront OBJ file");
    obj->add_option("N", opt.level, "Level number (the first level is 1)")->required()->check(WholeNumberFrom(1));
    obj->add_option("FILE", opt.file, "Output .obj file")->required();
    auto* preview = cli.add_subcommand("preview", "Render level N with its scenery from above and at an angle into a PNG");
    // Shares level and file with obj, which cannot clash because only one command is parsed per
    // run.
    preview->add_option("N", opt.level, "Level number (the first level is 1)")->required()->check(WholeNumberFrom(1));
    preview->add_option("FILE", opt.file, "Output .png file")->required();
    preview->add_option("--size", opt.window, "Image size WxH (default 1800x1000, 540x960 with --runner-at)");
    preview->add_option("--runner-at", opt.runnerAt, "Show instead what the player sees at this spline distance");
    CheckOptions& checkOptions = opt.check;
    auto* check = cli.add_subcommand("check", "Let the bot and random-steering bots play every level headless and score its difficulty; exit 1 if the bot loses one, the careless random one wins one that is no lesson, a level is shorter than 9 s or longer than 25 s for the bot, or a level that is not a lesson brings in more than one new idea");
    check->add_option("--json", checkOptions.jsonFile, "Also write the results and scores as a JSON list");
    check->add_option("--plot", checkOptions.plotFile, "Also draw the difficulty score over the level order into a PNG");
    check->add_option("--level", opt.checkLevel, "Check only level N (the first level is 1)")->check(WholeNumberFrom(1));
    // The cap matches the unsigned field, so an accepted seed always fits it.
    check->add_option("--seed", checkOptions.seed, "Seed of the movers' random starts (default 1000, plus the level's place in the catalogue)")
        ->check(WholeNumberFrom(0, std::numeric_limits<unsigned>::max()));
    check->add_option("--random-runs", checkOptions.randomRuns, "Random-steering runs per level, the first the careless player who must lose (default 16)")
        ->check(WholeNumberFrom(1, 256));
    check->add_option("--jobs", checkOptions.jobs, "Worker processes that play the runs (default 4)")
        ->check(WholeNumberFrom(1, 64));
    check->add_flag("--curve", checkOptions.curve, "Also hold the scores to the difficulty curve's rules (every level must be checked)");
    auto* icons = cli.add_subcommand("icons", "Render the game's icon into DIR/hicolor/<N>x<N>/apps/quillo.png");
    icons->add_option("DIR", opt.iconDir, "Icon theme folder (the hicolor folder goes under it)")->required();
    // Sizes given here replace the default list. The upper limit is the size the icon is rendered
    // at, since the smaller ones are made by averaging it down.
    icons->add_option("--sizes", opt.iconSizes, "Icon sizes in pixels (default 16 24 32 48 64 128 256 512)")
        ->check(CLI::Range(1, Quillo::App::kIconRenderSize));
    if (auto exit = Parse(cli, argc, argv)) return exit;
    // Counting the option rather than comparing the text lets an explicit 1800x1000 stand. A
    // distance of 0 still counts as given, because the optional is tested and not its number.
    if (opt.runnerAt && preview->count("--size") == 0) opt.window = "540x960";
    using Command = LevelToolOptions::Command;
    // Obj needs no test of its own: one command was required, so if the other three were not
    // parsed it was this one.
    opt.command = icons->parsed() ? Command::Icons : check->parsed() ? Command::Check : preview->parsed() ? Command::Preview : Command::Obj;
    return std::nullopt;
}

}  // namespace Quillo::Cli
