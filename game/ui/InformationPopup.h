/*
 * Adds a message and a title to the popup base and keeps no copy of either: both strings live in
 * the label components.
 */
#pragma once
// A plain message popup with a title.
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "game/ui/AUIPopup.h"

namespace engine::ui {
class Text;
}

namespace Quillo::UI {

class InformationPopup : public AUIPopup {
public:
    engine::Ref<engine::ui::Text> m_message;
    engine::Ref<engine::ui::Text> m_title;

    std::string message() const;
    void SetMessage(std::string_view text);
    std::string title() const;
    void SetTitle(std::string_view text);
};

}  // namespace Quillo::UI
