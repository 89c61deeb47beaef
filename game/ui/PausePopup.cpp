/*
 * Ties the player's pause to the popup's life: enabling it pauses, and hiding or disabling it
 * resumes. Clicks are off from the start of the show routine, and OnShowFinished is called once
 * the window has had time to scale in.
 */
#include "game/ui/PausePopup.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/HomeTransition.h"
#include "game/ui/PushButton.h"

namespace Quillo::UI {

void PausePopup::Awake() {
    AClosablePopup::Awake();
    if (m_homeButton) subscriptions += m_homeButton->onClick.Subscribe([this] { OnHomeButtonPressed(); });
}

void PausePopup::OnEnable() {
    engine::Time::SetGamePaused(engine::PauseSource::Player, true);
    AClosablePopup::OnEnable();
}

void PausePopup::OnDisable() {
    // Also covers a popup disabled without HidePopupCR having run; after a normal close it just
    // repeats the release.
    engine::Time::SetGamePaused(engine::PauseSource::Player, false);
    m_windowTween.Kill();
    AClosablePopup::OnDisable();
}

engine::Routine PausePopup::ShowPopupCR(float delay, bool instant) {
    SetCanClick(false);
    if (delay != 0) co_await engine::WaitForSecondsRealtime(delay);
    if (m_window) {
        m_windowTween.Kill();
        // An animated show grows the window from 0.85 to 1 over m_showDuration, the same time the
        // routine waits below; an instant one sets 1 and skips the wait.
        m_window->transform()->SetLocalScale(glm::vec3(instant ? 1.0f : 0.85f));
        if (!instant) {
            m_windowTween = engine::Tweens::DOScale(m_window->transform(), 1.0f, m_showDuration)
                                .SetEase(engine::Ease::OutBack)
                                .SetUpdate(true);
        }
    }
    if (!instant) co_await engine::WaitForSecondsRealtime(m_showDuration);
    OnShowFinished();
}

engine::Routine PausePopup::HidePopupCR(float delay, bool instant) {
    engine::Time::SetGamePaused(engine::PauseSource::Player, false);
    co_await AClosablePopup::HidePopupCR(delay, instant);
}

void PausePopup::OnHomeButtonPressed() {
    // Ignores presses while the popup does not accept clicks, so a run is not left during the
    // scale-in.
    if (!CanClick()) return;
    Close(0, false);
    Scene::MainScene::UI::LeaveRunForHome(UIManager());
}

}  // namespace Quillo::UI
