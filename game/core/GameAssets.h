#pragma once
// The asset catalogue: everything the game instantiates or plays.
#include <vector>

#include "game/core/UnlockableContent.h"

namespace engine {
class AudioMixer;
}

namespace Quillo {

class GameAssets {
public:
    GameAssets();
    engine::AudioMixer* audioMixer;
    // Entry i describes the content type whose value is i.
    std::vector<UnlockableContentInfo> unlockableContentInfoArray;
};

}  // namespace Quillo
