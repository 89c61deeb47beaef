#pragma once
// The main panel's strip of the current world: one cell per level of the world (done, current and
// blinking, or ahead), a wider bonus cell, and the pictures of this world and the next.
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class LayoutElement;
}  // namespace engine::ui

class LevelProgressionContainer : public engine::Component {
public:
    // Widths of the cells in the strip's own units (the strip may be scaled as a whole).
    static constexpr float kBonusCellWidth = 50.0f;
    static constexpr float kCellWidth = 30.0f;

    // Authored; the four cell arrays are parallel, one entry per cell.
    std::vector<engine::Ref<engine::ui::LayoutElement>> m_levelLayoutElementArray;
    std::vector<engine::Ref<engine::GameObject>> m_bonusIconGOArray;
    std::vector<engine::Ref<engine::ui::Image>> m_fillImgArray;
    std::vector<engine::Ref<engine::ui::Image>> m_strokeImgArray;
    std::vector<engine::Ref<engine::ui::Image>> m_worldPreviewImgArray;  // [0] this world, [1] the next
    std::vector<engine::Color> m_fillColors;  // done, current, current's blink, ahead
    std::vector<engine::ui::SpritePtr> m_worldPreviewSpriteArray;
    std::vector<engine::ui::SpritePtr> m_strokeSpriteArray;  // normal, bonus
    int m_levelCountPerWorld = 4;
    int m_bonusLevelIndex = 1;

    // Redraws the strip from the saved count of levels done.
    void UpdateProgress();
    // The same for a given count of levels done.
    void UpdateProgress(int levelsDone);

    const engine::Tween& colorBlinkTween() const { return m_colorBlinkTween; }

private:
    // A layout fault is reported once; the strip then leaves that part alone.
    bool CheckLayout(bool faultyPart, bool& reported, const char* what);

    engine::Tween m_colorBlinkTween;
    bool m_reportedColors = false;
    bool m_reportedPreviews = false;
    bool m_reportedCells = false;
};
