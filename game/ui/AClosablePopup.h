#pragma once
// A popup with a close button; the back key may close it.
#include "engine/core/Object.h"
#include "game/ui/AUIPopup.h"

namespace Quillo::UI {

class PushButton;

class AClosablePopup : public AUIPopup {
public:
    engine::Ref<PushButton> m_closeButton;  // optional

    PushButton* closeButton() const { return m_closeButton.get(); }
    bool IsClosable() const override { return true; }

    void Awake() override;

protected:
    virtual void OnCloseButtonPressed() { Close(0, false); }
};

}  // namespace Quillo::UI
