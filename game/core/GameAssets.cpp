#include "game/core/GameAssets.h"

#include "engine/audio/AudioMixer.h"

namespace Quillo {

GameAssets::GameAssets() : audioMixer(&engine::AudioMixer::Main()) {}

}  // namespace Quillo
