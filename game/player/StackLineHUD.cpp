/*
 * Adds up the weight changes announced by the tower into a bar height and a label figure, then
 * tweens the bar towards the new height.
 */
#include "game/player/StackLineHUD.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/AnimalStackManager.h"
#include "game/helpers/MathHelper.h"

namespace Quillo {

void StackLineHUD::Awake() {
    subscriptions += AnimalStackManager::onHeightUpdate.Subscribe([this](float change) { UpdateLineHeight(change); });
}

void StackLineHUD::ResetLine() {
    m_currentHeight = 0;
    m_currentHeightForText = 0;
}

void StackLineHUD::UpdateLineHeight(float change) {
    // The totals, not the line's present size, hold the state, so cutting a tween short loses no
    // height.
    m_tween.Kill();
    m_currentHeight += change * kHeightPerWeight;
    m_currentHeightForText += change;
    engine::ui::RectTransform* line = m_lineRectTransform.get();
    // At 26 units per weight, 49 gives 1274 and still tweens, while 50 gives 1300 and is capped.
    // The totals keep growing past the cap, so a later loss must first use up the excess.
    if (m_currentHeight / kMaxHeight * 100.0f >= 100.0f) {
        // Full: the line stays pinned and the label keeps the last value below the cap.
        if (line) line->SetSizeDelta({line->sizeDelta().x, kMaxHeight});
        return;
    }
    if (line) {
        const glm::vec2 to{line->sizeDelta().x, m_currentHeight};
        m_tween = engine::Tweens::To([line] { return line->sizeDelta(); }, [line](glm::vec2 v) { line->SetSizeDelta(v); },
                                     to, 0.5f)
                      .SetTarget(line->gameObject());
    }
    if (m_heightText) m_heightText->SetText(Helpers::MathHelper::FormatNumber(m_currentHeightForText, "") + " ft");
}

}  // namespace Quillo
