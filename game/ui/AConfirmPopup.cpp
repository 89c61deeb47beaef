/*
 * Forwards the button clicks to the two actions, and treats the end of hiding as a decline.
 */
#include "game/ui/AConfirmPopup.h"

#include "game/ui/PushButton.h"

namespace Quillo::UI {

void AConfirmPopup::Awake() {
    AClosablePopup::Awake();
    if (m_acceptButton) subscriptions += m_acceptButton->onClick.Subscribe([this] { OnAcceptButtonPressed(); });
    if (m_declineButton) subscriptions += m_declineButton->onClick.Subscribe([this] { OnDeclineButtonPressed(); });
}

void AConfirmPopup::OnHideFinished() {
    OnDeclineButtonPressed();
    AClosablePopup::OnHideFinished();
}

void AConfirmPopup::OnDisable() {
    // The handlers serve one showing only; dropping them keeps the next question from running an
    // earlier caller's actions.
    onConfirm.Clear();
    onDecline.Clear();
    AClosablePopup::OnDisable();
}

}  // namespace Quillo::UI
