/*
 * Copies the current theme's sky and fog into the global render settings after each level load,
 * and answers which colour a gameplay slot shows. The theme is looked up afresh on each call, so
 * no copy here can go stale.
 */
#include "game/presentation/ThemeManager.h"

#include "engine/render/RenderSettings.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameAssets.h"
#include "game/core/GameDatas.h"
#include "game/core/GameManager.h"
#include "game/core/ThemeProfile.h"

namespace Quillo {

void ThemeManager::Awake() { subscriptions += GameManager::onLevelLoaded.Subscribe([this] { SetupTheme(); }); }

void ThemeManager::SetupTheme() {
    // Without a catalogue or a theme, the render settings stay as they were.
    const GameAssets* assets = ApplicationManager::assets();
    if (const ThemeProfile* theme = assets ? assets->theme() : nullptr) Apply(*theme);
}

const ColorPreset* ThemeManager::CurrentPreset(int slot) {
    const GameAssets* assets = ApplicationManager::assets();
    const ThemeProfile* theme = assets ? assets->theme() : nullptr;
    if (!theme) return nullptr;
    const GameDatas* datas = ApplicationManager::datas();
    // Without player data the flag is false, which asks for the standard palette.
    return theme->Preset(slot, datas && datas->colorBlindPalette());
}

void ThemeManager::Apply(const ThemeProfile& theme) {
    engine::RenderSettings::skybox = theme.skybox;
    engine::RenderSettings::fog = theme.enableFog;
    if (theme.enableFog) engine::RenderSettings::fogColor = theme.fogColor;
    engine::RenderSettings::fogStartDistance = 50.0f;
    engine::RenderSettings::fogEndDistance = 100.0f;
}

}  // namespace Quillo
