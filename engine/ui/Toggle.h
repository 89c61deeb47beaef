#pragma once
// An on/off switch: a click flips isOn and raises onValueChanged; its graphic (the check mark) is
// shown only while on.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Event<bool> onValueChanged;

    bool isOn() const { return m_isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Graphic* graphic() const { return m_graphic.get(); }
    void SetGraphic(Graphic* g);

    void OnEnable() override;
    void OnPointerClick(const PointerEventData& e) override;

private:
    void UpdateGraphic();
    bool m_isOn = false;
    Ref<Graphic> m_graphic;
};

}  // namespace engine::ui
