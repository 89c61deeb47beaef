#pragma once
// Where the authored data assets live, and the level records read from them.
#include <string>

namespace Quillo {
class LevelLibrary;
}

namespace Quillo::Content {

// The folder of the data assets: $QUILLO_DATA_DIR when set, else the installed copy beside the
// program (../share/quillo from its bin/ folder), else the source tree the build points at.
std::string DataDir();
// The process-wide library of level and pattern records under DataDir().
LevelLibrary& Levels();

}  // namespace Quillo::Content
