#pragma once
// Where the authored data assets live.
#include <string>

namespace Quillo::Content {

// The folder of the data assets: $QUILLO_DATA_DIR when set, else the one the build points at.
std::string DataDir();

}  // namespace Quillo::Content
