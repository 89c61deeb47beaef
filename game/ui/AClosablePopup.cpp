/*
 * Routes clicks on the optional close button to OnCloseButtonPressed, which subclasses may
 * override.
 */
#include "game/ui/AClosablePopup.h"

#include "game/ui/PushButton.h"

namespace Quillo::UI {

void AClosablePopup::Awake() {
    AUIPopup::Awake();
    if (m_closeButton) subscriptions += m_closeButton->onClick.Subscribe([this] { OnCloseButtonPressed(); });
}

}  // namespace Quillo::UI
