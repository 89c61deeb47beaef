/*
 * Passes the player's consent choice to a one-shot callback and hides the popup, with a third
 * button that opens the policy link.
 */
#include "game/meta/GDPRPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/services/PlatformServices.h"
#include "game/ui/PushButton.h"

namespace Quillo::UI {

void GDPRPopup::Start() {
    if (m_acceptButton) subscriptions += m_acceptButton->onClick.Subscribe([this] { OnAccept(); });
    if (m_declineButton) subscriptions += m_declineButton->onClick.Subscribe([this] { OnDecline(); });
    if (m_privacyPolicyLinkButton) subscriptions += m_privacyPolicyLinkButton->onClick.Subscribe([this] { OpenPrivacyPolicy(); });
}

void GDPRPopup::OnDestroy() { subscriptions.Clear(); }

void GDPRPopup::Answer(bool accepted) {
    if (onGDPRAnswered) {
        // Cleared first: the answer may set a new question.
        auto answered = std::move(onGDPRAnswered);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly;
        // otherwise a later Answer might find it still set.
        onGDPRAnswered = nullptr;
        answered(accepted);
    }
    gameObject()->SetActive(false);
}

bool GDPRPopup::OpenPrivacyPolicy() { return engine::UrlOpener::Get().Open(m_privacyPolicyLink); }

}  // namespace Quillo::UI
