#pragma once
// The versus display as two name blocks that slide in from the sides when the run starts.
#include <array>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/screens/AVsPlayerDisplay.h"

namespace Quillo {

class VsPlayerInfo : public AVsPlayerDisplay {
public:
    // Authored: the two name blocks and their anchored x (x: hidden, y: shown).
    std::array<engine::Ref<engine::ui::RectTransform>, 2> m_playerInfoRectTfmArray;
    std::array<glm::vec2, 2> m_playerInfoPosArray{};

    void Init(const std::string& p_playerName);
    void UpdateValues(int p_index, int p_score);

private:
    engine::Routine ShowBlocksCR();

    std::array<engine::Tween, 2> m_playerInfoMoveTweenArray;
    engine::RoutineHandle m_showRoutine;
};

}  // namespace Quillo
