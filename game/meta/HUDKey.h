#pragma once
// One key icon of the run HUD's key counter: pops in with a sparkle when a key is picked up.
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class ParticleSystem;
}
namespace engine::ui {
class RectTransform;
}

namespace Quillo {

class HUDKey : public engine::Component {
public:
    // Authored.
    engine::Ref<engine::ui::RectTransform> m_keyImg;
    engine::Ref<engine::ParticleSystem> m_showPS;  // optional
    engine::AnimationCurve m_keyCurve;             // the pop-in's ease; empty: OutBack

    bool visible() const { return m_visible; }
    void ResetAll();
    void SetVisible(bool p_visible, bool p_instant);

private:
    engine::Tween m_scaleTween;
    bool m_visible = false;
};

}  // namespace Quillo
