#pragma once
// The launch cover: hides the first frames and fades away once the first level has loaded.
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class Image;
}

namespace Quillo {

class LaunchGameFade : public engine::Component {
public:
    engine::Ref<engine::ui::Image> m_img;  // covers the screen
    float m_duration = 0.5f;
    float m_delay = 0.15f;

    void Awake() override;

private:
    void OnLevelLoaded();
    engine::Tween m_fade;
};

}  // namespace Quillo
