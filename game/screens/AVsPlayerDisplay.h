#pragma once
// What the two versus displays share: two columns (0 the player, 1 the made-up opponent), each with
// a name, a rank and a score that bounces, bursts and sweeps a glow when it changes.
#include <array>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class ParticleSystem;
}
namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace Quillo {

class AVsPlayerDisplay : public engine::Component {
public:
    // Authored.
    std::array<engine::Ref<engine::ui::Text>, 2> m_playerNameTextArray;
    std::array<engine::Ref<engine::ui::Text>, 2> m_playerRankTextArray;
    std::array<engine::Ref<engine::ui::Text>, 2> m_scoreTextArray;
    std::array<engine::Ref<engine::ParticleSystem>, 2> m_scoreBurstPSArray;  // optional
    std::array<engine::Ref<engine::ui::RectTransform>, 2> m_gradientFXRctTfmArray;  // optional
    std::array<glm::vec2, 2> m_gradientFXPosArray{};  // x: start, y: end anchored x of the sweep

    const std::array<int, 2>& scores() const { return m_scores; }

    // The opponent's rank number for the player's progression and a draw r in -2..4.
    static int OpponentRank(int levelProgression, int r);

protected:
    // Names, ranks and zero scores for a new match.
    void InitColumns(const std::string& playerName);
    // Score text, bounce, burst and glow sweep of column i.
    void ShowScore(int i, int score);

    std::array<int, 2> m_scores{0, 0};
    std::array<engine::Tween, 2> m_scoreBounceTweenerArray;
    std::array<engine::Tween, 2> m_gradientFXArray;
};

}  // namespace Quillo
