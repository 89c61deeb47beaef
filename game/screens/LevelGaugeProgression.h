#pragma once
// A plain progress bar with a label at each end.
#include <array>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Quillo {

class LevelGaugeProgression : public engine::Component {
public:
    // Authored.
    std::array<engine::Ref<engine::ui::Text>, 2> m_levelTextArray;
    engine::Ref<engine::ui::Image> m_gaugeImg;  // filled image

    void SetTexts(const std::string& p_text0, const std::string& p_text1);
    void UpdateGauge(float p_fillAmount);
};

}  // namespace Quillo
