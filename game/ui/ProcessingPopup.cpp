#include "game/ui/ProcessingPopup.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace Quillo::UI {

std::string ProcessingPopup::message() const { return m_message ? m_message->text() : std::string(); }

void ProcessingPopup::SetMessage(std::string_view text) {
    if (m_message) m_message->SetText(text);
}

void ProcessingPopup::Update() {
    // Real time: the overlay may be up while the game is paused.
    if (m_processIndicator) {
        m_processIndicator->transform()->Rotate({0.0f, 0.0f, -spinDegreesPerSecond * engine::Time::unscaledDeltaTime()});
    }
}

}  // namespace Quillo::UI
