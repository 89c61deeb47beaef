/*
 * Maps a count of finished levels onto a strip of cells and two world pictures. The count is
 * divided by the world size: the quotient picks the pictures, the remainder the current cell. The
 * authored lists are checked before use, and a faulty one costs its own part of the strip while
 * the rest is still drawn.
 */
#include "game/screens/LevelProgressionContainer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameDatas.h"
#include "game/core/GameManager.h"
#include "game/helpers/UITweens.h"

namespace {
constexpr float kBlinkDuration = 0.7f;
}  // namespace

// Returns true when the part may be drawn. Each kind of fault has its own flag, so one fault being
// logged does not silence another.
bool LevelProgressionContainer::CheckLayout(bool faultyPart, bool& reported, const char* what) {
    if (!faultyPart) return true;
    if (!reported) engine::Log::Error(std::string("LevelProgressionContainer - ") + what);
    reported = true;
    return false;
}

void LevelProgressionContainer::UpdateProgress() {
    const Quillo::GameDatas* datas = Quillo::ApplicationManager::datas();
    UpdateProgress(Quillo::GameManager::LevelsDoneShown(datas));
}

void LevelProgressionContainer::UpdateProgress(int levelsDone) {
    // At least one level per world, or the division and the remainder below would divide by zero.
    const int n = std::max(1, m_levelCountPerWorld);
    const int d = std::max(0, levelsDone);
    // With four levels per world, 9 levels done give world 2 and, further down, p = 1: cell 0 is
    // done, cell 1 blinks, cells 2 and 3 are ahead.
    const int world = static_cast<int>(std::floor(static_cast<float>(d) / static_cast<float>(n)));

    if (CheckLayout(m_worldPreviewSpriteArray.empty(), m_reportedPreviews,
                    "no world preview pictures: the previews are left as they are")) {
        const int count = static_cast<int>(m_worldPreviewSpriteArray.size());
        // The pictures wrap around: with three of them, world 5 shows picture 2 and then picture
        // 0.
        const int current = world % count;
        const int next = (current + 1) % count;
        if (m_worldPreviewImgArray.size() > 0 && m_worldPreviewImgArray[0]) {
            m_worldPreviewImgArray[0]->SetSprite(m_worldPreviewSpriteArray[static_cast<std::size_t>(current)]);
        }
        if (m_worldPreviewImgArray.size() > 1 && m_worldPreviewImgArray[1]) {
            m_worldPreviewImgArray[1]->SetSprite(m_worldPreviewSpriteArray[static_cast<std::size_t>(next)]);
        }
    }

    // Stopped before the cell checks, because an early return or a new current cell would
    // otherwise leave the old cell blinking.
    m_colorBlinkTween.Kill();
    const int p = d % n;
    const std::size_t cells = m_levelLayoutElementArray.size();
    const bool parallel = m_bonusIconGOArray.size() == cells && m_fillImgArray.size() == cells &&
                          m_strokeImgArray.size() == cells;
    if (!CheckLayout(!parallel, m_reportedCells, "the cell lists differ in length: the cells are left as they are")) {
        return;
    }
    const bool colorsOk = CheckLayout(m_fillColors.size() < 4, m_reportedColors,
                                      "fewer than four fill colours: the cells keep their colours");
    for (std::size_t c = 0; c < cells; ++c) {
        const int i = static_cast<int>(c);
        const bool bonus = i == m_bonusLevelIndex;
        if (auto* cell = m_levelLayoutElementArray[c].get()) cell->preferredWidthValue = bonus ? kBonusCellWidth : kCellWidth;
        if (auto* stroke = m_strokeImgArray[c].get(); stroke && m_strokeSpriteArray.size() >= 2) {
            stroke->SetSprite(m_strokeSpriteArray[bonus ? 1 : 0]);
        }
        if (auto* icon = m_bonusIconGOArray[c].get()) icon->SetActive(bonus);
        engine::ui::Image* fill = m_fillImgArray[c].get();
        if (!fill || !colorsOk) continue;
        if (i < p) {
            fill->SetColor(m_fillColors[0]);
        } else if (i > p) {
            fill->SetColor(m_fillColors[3]);
        } else {
            fill->SetColor(m_fillColors[1]);
            // The blink loops without end, so its handle is kept for the next redraw to kill.
            m_colorBlinkTween = Quillo::UI::UITweens::DOColor(fill, m_fillColors[2], kBlinkDuration)
                                    .SetEase(engine::Ease::Linear)
                                    .SetLoops(-1, engine::LoopType::Yoyo);
        }
    }
}
