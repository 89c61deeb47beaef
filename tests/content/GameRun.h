#pragma once
// The built game run as a test drives it: headless, on the offscreen video and dummy audio drivers,
// its saves in `dir`/data and everything it prints in `dir`/run.log. Under a sanitizer build Mesa's
// exit-time allocations would read as leaks; they are not ours, so leak reports are off.
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "engine/io/AtomicFile.h"
#include "engine/io/TempDir.h"

namespace Quillo::test {

struct GameRun {
    int exitCode = -1;   // -1 when the game did not exit by itself
    std::string output;  // what it printed, stdout and stderr
};

inline std::string GameDataDir(const engine::io::TempDir& dir) { return (dir.path() / "data").string(); }

inline GameRun RunGame(const engine::io::TempDir& dir, const std::string& options) {
    const std::string log = (dir.path() / "run.log").string();
    std::string command;
    command.reserve(1024);
    command.append("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 ")
        .append("ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" '" QUILLO_BINARY "' --headless --data-dir '")
        .append(GameDataDir(dir))
        .append("' ")
        .append(options)
        .append(" > '")
        .append(log)
        .append("' 2>&1");
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, engine::io::ReadFile(log).value_or("(no output)")};
}

}  // namespace Quillo::test
