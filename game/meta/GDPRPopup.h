#pragma once
// The consent question: accept or decline (each answers once and hides the popup), and a link to
// the privacy policy, opened in the system browser. Only a web address is ever opened.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Quillo::UI {

class PushButton;

class GDPRPopup : public engine::Component {
public:
    // One-shot: cleared once answered.
    std::function<void(bool)> onGDPRAnswered;

    // Authored.
    engine::Ref<PushButton> m_acceptButton;
    engine::Ref<PushButton> m_declineButton;
    engine::Ref<PushButton> m_privacyPolicyLinkButton;
    std::string m_privacyPolicyLink;

    void Start() override;
    void OnDestroy() override;

    void OnAccept() { Answer(true); }
    void OnDecline() { Answer(false); }
    // False when the authored address is not http(s) and nothing was opened.
    bool OpenPrivacyPolicy();

private:
    void Answer(bool accepted);
};

}  // namespace Quillo::UI
