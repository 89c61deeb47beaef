/*
 * Accepting switches offline earning notifications on in the game data before the base handler
 * runs, then closes the popup.
 */
#include "game/meta/OfflineEarningNotificationPopup.h"

#include "game/core/GameDatas.h"

namespace Quillo::Scene::MainScene::UI {

void OfflineEarningNotificationPopup::OnAcceptButtonPressed() {
    if (GameDatas* datas = gameData()) datas->SetEnableOENotifications(true);
    AConfirmPopup::OnAcceptButtonPressed();
    Close(0, false);
}

}  // namespace Quillo::Scene::MainScene::UI
