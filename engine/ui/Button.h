#pragma once
// A push button: onClick is raised for a click on it while it is active and interactable.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(const PointerEventData& e) override;
    // What a click does; also for code that presses the button itself.
    virtual void Press();
};

}  // namespace engine::ui
