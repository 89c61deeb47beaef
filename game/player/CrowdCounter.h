#pragma once
// A counter floating in the world: a number that bounces when it changes and a signed pop-up
// ("+3", "-2") that rises and fades. Authored events drive it; it only shows itself during the run.
#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class TextMesh;
}

namespace Quillo {

class CrowdCounter : public engine::Component {
public:
    // Authored.
    bool m_startInvisible = true;
    engine::Ref<engine::TextMesh> m_counterText;
    engine::Ref<engine::TextMesh> m_popCounterText;
    float m_YOffSet = 80;

    glm::vec3 defaultScale{1.0f};
    glm::vec3 defaultCharacterGainedPosition{0.0f};

    void UpdateCounter(int value);
    void UpdateCharacterGenerated(int count);
    void Show();
    void Show(float delay);
    void Hide();
    void ResetPopCounter();

    void Awake() override;
    void OnEnable() override;

private:
    engine::Tween m_countBounceTween;
    engine::Tween m_scaleTween;
    engine::Tween m_popMove, m_popScale, m_popFade;
    glm::vec3 m_defaultPopCounterPosition{0.0f};
};

}  // namespace Quillo
