#pragma once
#include "engine/io/TempDir.h"

namespace engine::test {
using TempDir = engine::io::TempDir;
}  // namespace engine::test
