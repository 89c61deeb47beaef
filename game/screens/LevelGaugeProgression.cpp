/*
 * Writes the two end labels and the bar's fill, skipping references that are not set; the fill is
 * clamped, so 1.3 shows as a full bar.
 */
#include "game/screens/LevelGaugeProgression.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quillo {

void LevelGaugeProgression::SetTexts(const std::string& text0, const std::string& text1) {
    if (m_levelTextArray[0]) m_levelTextArray[0]->SetText(text0);
    if (m_levelTextArray[1]) m_levelTextArray[1]->SetText(text1);
}

void LevelGaugeProgression::UpdateGauge(float fillAmount) {
    if (m_gaugeImg) m_gaugeImg->SetFillAmount(std::clamp(fillAmount, 0.0f, 1.0f));
}

}  // namespace Quillo
