#pragma once
// A question with accept and decline buttons. Neither button closes the popup by itself; a
// popup that closes unanswered counts as declined, and onDecline runs at most once.
#include "engine/core/Object.h"
#include "game/ui/AClosablePopup.h"
#include "game/core/Action.h"

namespace Quillo::UI {

class PushButton;

class AConfirmPopup : public AClosablePopup {
public:
    engine::Ref<PushButton> m_acceptButton;
    engine::Ref<PushButton> m_declineButton;
    Action<> onConfirm;
    Action<> onDecline;

    PushButton* confirmButton() const { return m_acceptButton.get(); }
    PushButton* declineButton() const { return m_declineButton.get(); }

    void Awake() override;
    void OnDisable() override;

    virtual void OnAcceptButtonPressed() { onConfirm.Invoke(); }
    virtual void OnDeclineButtonPressed() { onDecline.InvokeOnce(); }

protected:
    void OnHideFinished() override;
};

}  // namespace Quillo::UI
