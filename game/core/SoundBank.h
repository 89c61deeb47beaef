#pragma once
// Every sound effect of the game, by role; part of the asset catalogue (GameAssets::soundBank).
// Read from the catalogue's "soundBank" object:
//   "footStep": [{"clip": "FootStep1", "volume": 0.8}, ...], "colorChange": {"clip": "ColorChange"}, ...
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Sfx.h"

namespace engine::io {
class JsonReader;
}

namespace Quillo {

class SoundBank {
public:
    std::vector<Sfx> footStep;
    Sfx colorChange;
    Sfx collectRight;
    Sfx collectWrong;
    Sfx collectGem;
    Sfx openDoor;
    Sfx fever;
    Sfx juice;
    Sfx dummy;
    Sfx growingNumber;
    Sfx firework;
    Sfx claimBtn;
    Sfx specialReward;
    Sfx openChest;
    Sfx upgradeBtn;

    struct Entry {
        std::string_view name;
        const Sfx* sfx;
    };
    // Every record with the name of its role (each footstep under "footStep").
    std::vector<Entry> Entries() const;
    // The role that plays `clip`, or the clip's own name when no record holds it.
    std::string RoleOf(const engine::AudioClip& clip) const;

    // Clips are looked up by name in the clip registry; an unknown name, a bad volume or an
    // unknown key is reported and that record keeps its default (no clip: it plays nothing).
    void Read(engine::io::JsonReader& reader);
};

}  // namespace Quillo
