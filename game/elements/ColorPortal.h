#pragma once
// A portal that repaints the runner's mount in one of the theme's colour slots.
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/elements/Portal.h"
#include "game/core/ThemeProfile.h"

namespace engine {
class MeshRenderer;
}

namespace Quillo {

class FXColorChanger;

class ColorPortal : public Portal {
public:
    // Raised with the portal's slot when the runner passes it during a run.
    static inline engine::Event<GameColors> OnEnterPortal;

    // Template: the renderers to tint and the optional effect that takes the same colour.
    std::vector<engine::Ref<engine::MeshRenderer>> m_renderer;
    engine::Ref<FXColorChanger> m_fXColorChanger;

    GameColors colorValue() const { return m_colorValue; }

    void Configure(const GamePlayElementInfo& element, BezierSpline& spline) override;
    // Authoring preview: the slot's fully saturated hue instead of the theme colour.
    void ConfigureFake(const GamePlayElementInfo& element, BezierSpline& spline) override;
    void TriggerEnter(engine::Collider* other) override;
    void SetColor(const glm::vec4& color);

private:
    // The slot's colour in the theme and palette in use.
    void Repaint();

    GameColors m_colorValue = GameColors::Color1;
    engine::Subscription m_paletteSubscription;
};

}  // namespace Quillo
