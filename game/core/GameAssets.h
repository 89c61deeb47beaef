#pragma once
// The asset catalogue: the levels, the gameplay-element templates, the animal and destructible
// templates, particle effects, themes, the audio mixer, the sound bank and the unlockable-content
// catalogue.
// Loaded from a data asset; templates are named entries of the template registry.
#include <string>
#include <vector>

#include "engine/scene/Template.h"
#include "game/core/UnlockableContent.h"
#include "game/core/SoundBank.h"
#include "game/core/ThemeProfile.h"

namespace engine {
class AudioMixer;
}

namespace Quillo {

class GameAssets {
public:
    GameAssets();

    engine::AudioMixer* audioMixer;
    std::vector<engine::Template> captureLevels;
    std::vector<engine::Template> gameLevels;
    std::vector<engine::Template> testLevels;
    engine::Template borderWallTemplate;
    std::vector<engine::Template> m_gamePlayElements;
    engine::Template holeColliderTemplate;
    std::vector<engine::Template> animalsTemplates;
    std::vector<engine::Template> destructiblesTemplates;
    engine::Template destructibleSmokeParticle;
    engine::Template crushAnimalParticle;
    engine::Template metalHitParticle;
    engine::Template pickUpAnimalParticle;
    std::vector<ThemeProfile> themes;
    SoundBank soundBank;
    // Entry i describes the content type whose value is i.
    std::vector<UnlockableContentInfo> unlockableContentInfoArray;

    const std::vector<engine::Template>& levels() const { return gameLevels; }
    // The theme in use: forced by the configuration, or following the player's progress.
    const ThemeProfile* theme() const;
    int themeIndex() const;
    // The first element template whose class is "Quillo." + classType; empty when none.
    engine::Template GetGamePlayElements(const std::string& classType) const;

    // Reads the catalogue file. Every bad entry logs one line naming the file and the entry and is
    // skipped (content items keep their place so that saved indices stay valid).
    bool LoadFromFile(const std::string& path);
    bool LoadFromJson(const std::string& text, const std::string& fileName);
};

}  // namespace Quillo
