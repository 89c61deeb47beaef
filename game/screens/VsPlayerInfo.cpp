/*
 * Places both name blocks at their hidden x, then slides them in together after a short wait.
 */
#include "game/screens/VsPlayerInfo.h"

#include "engine/ui/RectTransform.h"
#include "game/helpers/UITweens.h"

namespace Quillo {

void VsPlayerInfo::Init(const std::string& playerName) {
    for (std::size_t i = 0; i < 2; ++i) {
        // A slide left from an earlier Init would pull the block away from the hidden position set
        // below.
        m_playerInfoMoveTweenArray[i].Kill();
        if (engine::ui::RectTransform* block = m_playerInfoRectTfmArray[i].get()) {
            block->SetAnchoredPosition({m_playerInfoPosArray[i].x, block->anchoredPosition().y});
        }
    }
    InitColumns(playerName);
    // Restarting the routine keeps an earlier pending wait from starting a second pair of slides.
    StopCoroutine(m_showRoutine);
    m_showRoutine = StartCoroutine(ShowBlocksCR());
}

engine::Routine VsPlayerInfo::ShowBlocksCR() {
    co_await engine::WaitForSeconds(0.3f);
    for (std::size_t i = 0; i < 2; ++i) {
        if (engine::ui::RectTransform* block = m_playerInfoRectTfmArray[i].get()) {
            // There is no wait between the two blocks, so both start at 0.3 seconds and arrive at
            // about 0.9.
            m_playerInfoMoveTweenArray[i] =
                UI::UITweens::DOAnchorPosX(block, m_playerInfoPosArray[i].y, 0.6f).SetEase(engine::Ease::OutQuad);
        }
    }
}

void VsPlayerInfo::UpdateValues(int index, int score) {
    if (index < 0 || index > 1) return;
    ShowScore(index, score);
}

}  // namespace Quillo
