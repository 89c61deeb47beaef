#pragma once
// Asks whether the player wants a notification when offline earnings are waiting.
#include "game/ui/AConfirmPopup.h"

namespace Quillo::Scene::MainScene::UI {

class OfflineEarningNotificationPopup : public ::Quillo::UI::AConfirmPopup {
public:
    void OnAcceptButtonPressed() override;
};

}  // namespace Quillo::Scene::MainScene::UI
