#include "content/ContentData.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/io/Paths.h"
#include "game/level/LevelInfo.h"

namespace Quillo::Content {

namespace {

// The copy `cmake --install` puts beside the game (share/quillo next to bin/), or empty when the
// program does not run from an installed tree.
std::string InstalledDataDir() {
    const std::filesystem::path exeDir = engine::io::Paths::ExecutableDir();
    if (exeDir.empty()) return {};
    const std::filesystem::path dir = (exeDir / QUILLO_INSTALLED_DATA_DIR).lexically_normal();
    std::error_code ec;
    return std::filesystem::is_regular_file(dir / "catalogue.json", ec) ? dir.string() : std::string();
}

}  // namespace

std::string DataDir() {
    if (const char* env = std::getenv("QUILLO_DATA_DIR"); env && *env) return env;
    // Looked up once: the program does not move while it runs.
    static const std::string installed = InstalledDataDir();
    if (!installed.empty()) return installed;
    return QUILLO_CONTENT_DATA_DIR;
}

LevelLibrary& Levels() {
    static LevelLibrary library(DataDir());
    return library;
}

}  // namespace Quillo::Content
