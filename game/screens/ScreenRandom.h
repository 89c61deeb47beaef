#pragma once
// The draws of what the screens make up (the versus opponent's name, rank and pace) run on their
// own sequence: opening a screen never changes what the gameplay's shared sequence gives.
#include "engine/core/Random.h"

namespace Quillo {

inline engine::RandomStream& ScreenRandom() {
    static engine::RandomStream stream(0x5c7ee45ULL);
    return stream;
}

}  // namespace Quillo
