#pragma once
// One sound effect as authored: a clip (may be empty) and its own volume.
#include "engine/audio/AudioClip.h"

namespace Quillo {

struct Sfx {
    engine::AudioClip clip;
    float volume = 0.8f;
};

}  // namespace Quillo
