/*
 * Shows the player's share as the width of a bar that starts at half and eases to each new value
 * over one second.
 */
#include "game/screens/VsPlayerGauge.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace Quillo {

void VsPlayerGauge::Awake() {
    // The authored height is kept so that the tween in UpdateValues changes only the width.
    if (m_playerGaugeRctTfm) m_gaugeSizeDelta = m_playerGaugeRctTfm->sizeDelta();
}

void VsPlayerGauge::Init(const std::string& playerName) {
    m_gaugeTween.Kill();
    m_targetWidth = 50;
    if (engine::ui::RectTransform* bar = m_playerGaugeRctTfm.get()) bar->SetSizeDelta({50, bar->sizeDelta().y});
    InitColumns(playerName);
}

void VsPlayerGauge::UpdateValues(int index, int score, float playerValue, float maxValue) {
    if (index < 0 || index > 1) return;
    ShowScore(index, score);
    // A value of 30 out of 120 gives a width of 25; a maximum of 0 shows an even 50. The index
    // selects the score column only.
    m_targetWidth = maxValue != 0 ? playerValue / maxValue * 100.0f : 50.0f;
    if (engine::ui::RectTransform* bar = m_playerGaugeRctTfm.get()) {
        m_gaugeTween.Kill();
        const glm::vec2 to{m_targetWidth, m_gaugeSizeDelta.y};
        m_gaugeTween = engine::Tweens::To([bar] { return bar->sizeDelta(); }, [bar](glm::vec2 v) { bar->SetSizeDelta(v); },
                                          to, 1.0f)
                           .SetEase(engine::Ease::OutQuad)
                           .SetTarget(bar->gameObject());
    }
}

}  // namespace Quillo
