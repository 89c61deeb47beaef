#pragma once
// Applies the theme in use (sky, fog) whenever a level has been loaded.
#include "engine/scene/Component.h"

namespace Quillo {

struct ColorPreset;
struct ThemeProfile;

class ThemeManager : public engine::Component {
public:
    void Awake() override;
    void SetupTheme();
    // Sky and fog of one theme; fog distances are the same for every theme.
    static void Apply(const ThemeProfile& theme);
    // The colour a gameplay slot shows in the theme in use, in the player's palette; null without
    // a theme or presets.
    static const ColorPreset* CurrentPreset(int slot);
};

}  // namespace Quillo
