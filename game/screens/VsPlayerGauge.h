#pragma once
// The versus display as a bar: the player's share of the bar is the player's share of the match.
#include <string>

#include <glm/vec2.hpp>

#include "engine/tween/Tween.h"
#include "game/screens/AVsPlayerDisplay.h"

namespace Quillo {

class VsPlayerGauge : public AVsPlayerDisplay {
public:
    // Authored: the bar; its width (0..100 of the track under it) is the player's share.
    engine::Ref<engine::ui::RectTransform> m_playerGaugeRctTfm;

    float targetWidth() const { return m_targetWidth; }

    void Init(const std::string& p_playerName);
    void UpdateValues(int p_index, int p_score, float p_playerValue, float p_maxValue);

    void Awake() override;

private:
    glm::vec2 m_gaugeSizeDelta{100.0f, 0.0f};
    engine::Tween m_gaugeTween;
    float m_targetWidth = 50;
};

}  // namespace Quillo
