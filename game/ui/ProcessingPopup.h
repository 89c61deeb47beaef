#pragma once
// The blocking "processing" overlay: a message and a spinner over everything. Not a popup: the UI
// manager shows it beside the popups, and the back key only hides it.
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine::ui {
class Text;
}

namespace Quillo::UI {

class ProcessingPopup : public engine::Component {
public:
    engine::Ref<engine::ui::Text> m_message;
    engine::Ref<engine::GameObject> m_processIndicator;
    float spinDegreesPerSecond = 270.0f;

    std::string message() const;
    void SetMessage(std::string_view text);

    void Update() override;
};

}  // namespace Quillo::UI
