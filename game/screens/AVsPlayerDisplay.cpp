/*
 * Fills and animates the two columns of a versus display. InitColumns sets names, ranks and zero
 * scores for a match, then ShowScore updates one column at a time. Widgets that are not wired in
 * are skipped, while the scores themselves are still kept.
 */
#include "game/screens/AVsPlayerDisplay.h"

#include <algorithm>
#include <cctype>

#include "game/screens/ScreenRandom.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameDatas.h"
#include "game/screens/NicknameGenerator.h"
#include "game/helpers/UITweens.h"

namespace Quillo {

namespace {
std::string Upper(std::string s) {
    // The cast to unsigned char matters: toupper is undefined for negative values, which a plain
    // char may hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}
void SetText(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}
}  // namespace

// Ranks start at 1: progression 1 with a draw of -2 would give -1 and shows as 1.
int AVsPlayerDisplay::OpponentRank(int levelProgression, int r) { return std::max(1, levelProgression + r); }

void AVsPlayerDisplay::InitColumns(const std::string& playerName) {
    const GameDatas* data = ApplicationManager::datas();
    const int progression = data ? data->levelProgression() : 0;
    SetText(m_playerNameTextArray[0], playerName);
    SetText(m_playerNameTextArray[1], Upper(NicknameGenerator::GetRandomNickname()));
    // Progression counts from zero, so 4 shows as rank 5, and the opponent then falls between 2
    // and 8.
    SetText(m_playerRankTextArray[0], "Rank " + std::to_string(progression + 1));
    // Integers are drawn in [min, max): -2..4 inclusive.
    SetText(m_playerRankTextArray[1], "Rank " + std::to_string(OpponentRank(progression, ScreenRandom().Range(-2, 5))));
    m_scores = {0, 0};
    SetText(m_scoreTextArray[0], "0");
    SetText(m_scoreTextArray[1], "0");
}

void AVsPlayerDisplay::ShowScore(int i, int score) {
    // Precondition: i is 0 or 1, as it indexes each of the column arrays directly.
    const auto at = static_cast<std::size_t>(i);
    m_scores[at] = score;
    if (engine::ui::Text* label = m_scoreTextArray[at].get()) {
        label->SetText(std::to_string(score));
        // A score arriving mid-bounce would otherwise punch from an enlarged scale and settle
        // there, so the old tween is killed and the scale reset first.
        m_scoreBounceTweenerArray[at].Kill();
        label->transform()->SetLocalScale(glm::vec3(1.0f));
        m_scoreBounceTweenerArray[at] = engine::Tweens::DOPunchScale(label->transform(), glm::vec3(0.3f), 0.5f, 3, 0.3f);
    }
    if (engine::ParticleSystem* burst = m_scoreBurstPSArray[at].get()) {
        // Stopped before playing, so that scores in quick succession each restart the burst.
        burst->Stop(true, true);
        burst->Play();
    }
    if (engine::ui::RectTransform* sweep = m_gradientFXRctTfmArray[at].get()) {
        m_gradientFXArray[at].Kill();
        // The sweep jumps back to its start x and keeps its own y; the stored pair holds two x
        // positions, start and end.
        sweep->SetAnchoredPosition({m_gradientFXPosArray[at].x, sweep->anchoredPosition().y});
        m_gradientFXArray[at] =
            UI::UITweens::DOAnchorPosX(sweep, m_gradientFXPosArray[at].y, 0.6f).SetEase(engine::Ease::Linear);
    }
}

}  // namespace Quillo
