#pragma once
// The pause screen of a run: while it is up, game time stands still (no physics, no game-time
// routines or tweens); its close button resumes, the home button leaves the run for the main menu.
// It animates on real time, since game time does not run under it.
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/ui/AClosablePopup.h"

namespace engine::ui {
class RectTransform;
}

namespace Quillo::UI {

class PausePopup : public AClosablePopup {
public:
    // Authored: m_closeButton is "resume".
    engine::Ref<PushButton> m_homeButton;
    engine::Ref<engine::ui::RectTransform> m_window;  // scales in on show

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    engine::Routine ShowPopupCR(float delay, bool instant) override;
    // Game time runs again as soon as the popup starts to go.
    engine::Routine HidePopupCR(float delay, bool instant) override;
    virtual void OnHomeButtonPressed();

private:
    engine::Tween m_windowTween;
};

}  // namespace Quillo::UI
