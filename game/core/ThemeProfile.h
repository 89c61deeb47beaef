#pragma once
// A level's look: gameplay colour presets, fever colours, sky, fog, ground plane, scenery and music.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/render/Material.h"
#include "engine/scene/Template.h"

namespace engine::io {
class JsonReader;
}

namespace Quillo {

class EnviroGeneratorSettings;

enum class GameColors { Color1 = 0, Color2 = 1, Color3 = 2 };
enum class Theme { City = 0, Water = 1, None = -1 };

struct ColorPreset {
    glm::vec4 mainColor{1.0f};
    glm::vec4 shadowColor{1.0f};
    glm::vec4 specularColor{1.0f};
};

struct ColorTheme {
    std::vector<ColorPreset> colorPresets;
};

struct FeverColors {
    glm::vec4 fogColor{0, 0, 0, 1};
    std::vector<glm::vec4> skyBoxColors;
    std::vector<glm::vec4> waterColors;
};

struct ThemeProfile {
    enum class PlaneType { None = 0, Water = 1, HorizontalFog = 2 };

    std::string name;
    ColorTheme colorTheme;
    // The same slots for players with a colour-vision deficiency: told apart by lightness and by
    // blue against orange, the contrast all three common deficiencies keep. Empty: the standard ones.
    ColorTheme colorBlindColorTheme;
    FeverColors feverColors;
    engine::MaterialPtr skybox;
    bool enableFog = false;
    glm::vec4 fogColor{0, 0, 0, 1};
    glm::vec2 startEndFogDist{0, 0};
    engine::MaterialPtr planeMaterial;
    PlaneType planeType = PlaneType::None;
    bool useBorders = true;
    // Decoration templates scattered around the track, and how (a settings file beside the theme's,
    // named by "enviroGeneratorSettings", or the settings object itself).
    std::vector<engine::Template> enviroElementArray;
    std::shared_ptr<EnviroGeneratorSettings> enviroGeneratorSettings;
    // The music that loops while the theme is on (the "Music" group).
    engine::AudioClip music;

    // Reads a theme file; bad entries are reported with file and key and keep their defaults.
    bool Read(engine::io::JsonReader& reader);
    // The preset a colour slot selects (slots wrap around the presets); null when there are none.
    const ColorPreset* Preset(int slot) const { return Preset(slot, false); }
    const ColorPreset* Preset(int slot, bool colorBlindSafe) const {
        const auto& list = colorBlindSafe && !colorBlindColorTheme.colorPresets.empty() ? colorBlindColorTheme.colorPresets
                                                                                         : colorTheme.colorPresets;
        const int n = static_cast<int>(list.size());
        if (n == 0) return nullptr;
        return &list[static_cast<std::size_t>(((slot % n) + n) % n)];
    }
};

}  // namespace Quillo
