/*
 * Passes text straight to and from the labels; a label that is not set reads as an empty string
 * and drops what is written to it.
 */
#include "game/ui/InformationPopup.h"

#include "engine/ui/Text.h"

namespace Quillo::UI {

std::string InformationPopup::message() const { return m_message ? m_message->text() : std::string(); }
void InformationPopup::SetMessage(std::string_view text) {
    if (m_message) m_message->SetText(text);
}
std::string InformationPopup::title() const { return m_title ? m_title->text() : std::string(); }
void InformationPopup::SetTitle(std::string_view text) {
    if (m_title) m_title->SetText(text);
}

}  // namespace Quillo::UI
