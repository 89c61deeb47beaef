#pragma once
// The popup of a lost level: one action button (revive, retry or skip, each as a rewarded-video,
// free or VIP variant, chosen by configuration, saved flags and VIP status) and a no-thanks button
// that appears after a delay. Revive hands the run back to the game panel; every other way out
// returns to the main panel behind the fade and loads the level the saved progression points to.
#include <array>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/RewardedVideoEvent.h"
#include "game/ui/AClosablePopup.h"

namespace Quillo {
class MoveAndFadeRectTransform;
}
namespace Quillo::UI {
class PushButton;
}

namespace Quillo::Scene::MainScene::UI {

class LosePopup : public ::Quillo::UI::AClosablePopup {
public:
    // Authored. The window block stands for the popup's animator: its "Show" slides the window in,
    // its "Hide" slides it out.
    engine::Ref<MoveAndFadeRectTransform> m_windowMove;
    engine::Ref<MoveAndFadeRectTransform> m_btnContainerMove;
    engine::Ref<::Quillo::UI::PushButton> m_retryRVBtn, m_retryFakeRVBtn, m_retryVIPBtn;
    bool m_useReviveNotRetry = true;
    engine::Ref<::Quillo::UI::PushButton> m_reviveRVBtn, m_reviveFakeRVBtn, m_reviveVIPBtn;
    engine::Ref<::Quillo::UI::PushButton> m_skipRVBtn, m_skipFakeRVBtn, m_skipVIPBtn;
    engine::Ref<::Quillo::UI::PushButton> m_noThanksBtn;
    engine::Ref<::Quillo::UI::PushButton> m_nextBtn;
    bool m_showOnlyNextBtn = false;

    // Chooses the buttons; the game panel passes false (no skip offer after a lost run).
    void Init(bool showSkipBtnInRV);

    // The same effects as the buttons, without the click check.
    void CloseAndRetryOrReviveLevel();
    void CloseAndSkipLevel();
    // Rewarded-video results: a failed video gives the buttons back, a rewarded one acts.
    void OnRetryRV(RewardedVideoEvent result);
    void OnSkipRV(RewardedVideoEvent result);

    void Awake() override;
    void OnEnable() override;
    void ResetToHiddenValue() override;

protected:
    engine::Routine ShowPopupCR(float delay, bool instant) override;
    engine::Routine HidePopupCR(float delay, bool instant) override;

private:
    void OnClickRetryRV();
    void OnClickRetryFakeOrVIP();
    void OnClickSkipRV();
    void OnClickSkipFakeOrVIP();
    void OnClickNoThanks();
    void FadeToMainMenuAndLoadLevel();
    void OnFadeInComplete();
    engine::Routine RevealNoThanksCR();
    std::array<::Quillo::UI::PushButton*, 11> AllButtons() const;

    engine::WaitForSeconds m_noThxDelayWFS{3.5f};
    engine::RoutineHandle m_noThxRoutine;
    bool m_noThxRevealPending = false;  // asked for while the popup was not active yet
    bool m_retryOrReviveValidated = false;
    bool m_skipValidated = false;
    bool m_revived = false;  // the run goes on: a close now only finishes hiding
};

}  // namespace Quillo::Scene::MainScene::UI
