/*
 * Tints a gate in its record's colour slot and raises that slot when the player passes. Configure
 * and Repaint take the colour from the theme, ConfigureFake computes one from the slot number, and
 * both routes end in SetColor.
 */
#include "game/elements/ColorPortal.h"

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameAssets.h"
#include "game/core/GameDatas.h"
#include "game/core/GameManager.h"
#include "game/presentation/ThemeManager.h"
#include "game/core/ThemeProfile.h"
#include "game/presentation/FXColorChanger.h"

namespace Quillo {

namespace {
constexpr int kGameColorsCount = 3;
}

void ColorPortal::Configure(const GamePlayElementInfo& element, BezierSpline& spline) {
    Portal::Configure(element, spline);
    m_colorValue = static_cast<GameColors>(element.colorIndex);
    transform()->SetLocalScale(glm::vec3(element.width, 1.0f, 1.0f));
    Repaint();
    // Subscribed once the slot is stored, so a palette change repaints the gate in the same slot.
    // The callback holds this, so the subscription is kept as a member.
    m_paletteSubscription = GameDatas::onColorPaletteChange.Subscribe([this] { Repaint(); });
}

void ColorPortal::Repaint() {
    // A slot past the presets wraps around, as it does on the character, so the gate shows the
    // colour the runner will take.
    const ColorPreset* preset = ThemeManager::CurrentPreset(static_cast<int>(m_colorValue));
    if (!preset) {
        engine::Log::Error("ColorPortal - no colour presets in the theme: " + gameObject()->name() + " keeps its colour");
        return;
    }
    SetColor(preset->mainColor);
}

void ColorPortal::ConfigureFake(const GamePlayElementInfo& element, BezierSpline& spline) {
    Portal::ConfigureFake(element, spline);
    m_colorValue = static_cast<GameColors>(element.colorIndex);
    transform()->SetLocalScale(glm::vec3(element.width, 1.0f, 1.0f));
    // Slots 0, 1 and 2 give hues 0, 1/3 and 2/3: red, green and blue.
    const float hue = static_cast<float>(element.colorIndex) / static_cast<float>(kGameColorsCount);
    SetColor(glm::vec4(FXColorChanger::HSVToRGB(glm::vec3(hue, 1.0f, 1.0f)), 1.0f));
}

void ColorPortal::TriggerEnter(engine::Collider* other) {
    const GameManager* gm = GameManager::Instance();
    // Contact outside a run raises nothing.
    if (!gm || gm->gameState() != GameManager::GameState::InGame) return;
    if (other && other->gameObject()->CompareTag("Player")) OnEnterPortal.Raise(m_colorValue);
}

void ColorPortal::SetColor(const glm::vec4& color) {
    // A property block overrides the colour per renderer and leaves the shared material as it is.
    engine::MaterialPropertyBlock block;
    block.SetColor("_Color", color);
    for (const auto& ref : m_renderer) {
        if (engine::MeshRenderer* r = ref.get()) r->SetPropertyBlock(block);
    }
    if (FXColorChanger* fx = m_fXColorChanger.get()) fx->ChangeColor(color);
}

}  // namespace Quillo
