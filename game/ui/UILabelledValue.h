#pragma once
// A label and its value, shown or hidden together.
#include <string_view>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine::ui {
class Text;
}

namespace Quillo::UI {

class UILabelledValue : public engine::Component {
public:
    engine::Ref<engine::ui::Text> m_label;
    engine::Ref<engine::ui::Text> m_value;

    void SetLabel(std::string_view text);
    void SetValue(std::string_view text);
    void SetActive(bool active);
};

}  // namespace Quillo::UI
