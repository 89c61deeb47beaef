#pragma once
// One key of the chest room's intro: it grows in over a glowing back plate with a sparkle.
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class RectTransform;
}

namespace Quillo::UI {

class UIParticleEffect;

class ChestIntroKey : public engine::Component {
public:
    engine::Ref<engine::ui::RectTransform> m_keyImg;
    engine::Ref<engine::ui::RectTransform> m_backKeyImg;
    engine::Ref<UIParticleEffect> m_showPS;
    engine::AnimationCurve m_keyCurve;  // OutBack when empty

    void ResetAll();
    void Show();

private:
    engine::Tween m_keyTween, m_backTween;
};

}  // namespace Quillo::UI
