/*
 * Quits the application once the base class has handled acceptance, and closes the popup on
 * refusal.
 */
#include "game/meta/LeaveGamePopup.h"

#include "game/core/ApplicationManager.h"

namespace Quillo::Scene::MainScene::UI {

void LeaveGamePopup::OnAcceptButtonPressed() {
    AConfirmPopup::OnAcceptButtonPressed();
    ApplicationManager::Quit();
}

void LeaveGamePopup::OnDeclineButtonPressed() {
    // Read before the base handler runs, so a popup that was already inactive or hiding is not
    // closed again here.
    const bool wasOpen = gameObject()->activeSelf() && !isHiding();
    AConfirmPopup::OnDeclineButtonPressed();
    if (wasOpen) Close(0, false);
}

}  // namespace Quillo::Scene::MainScene::UI
