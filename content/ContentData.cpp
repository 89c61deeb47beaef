#include "content/ContentData.h"

#include <cstdlib>

namespace Quillo::Content {

std::string DataDir() {
    if (const char* env = std::getenv("QUILLO_DATA_DIR"); env && *env) return env;
    return QUILLO_CONTENT_DATA_DIR;
}

}  // namespace Quillo::Content
