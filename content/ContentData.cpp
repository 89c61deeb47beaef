#include "content/ContentData.h"

#include <cstdlib>

#include "game/level/LevelInfo.h"

namespace Quillo::Content {

std::string DataDir() {
    if (const char* env = std::getenv("QUILLO_DATA_DIR"); env && *env) return env;
    return QUILLO_CONTENT_DATA_DIR;
}

LevelLibrary& Levels() {
    static LevelLibrary library(DataDir());
    return library;
}

}  // namespace Quillo::Content
