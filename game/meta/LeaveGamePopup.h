#pragma once
// "Leave the game?" on back at the root of the menus. Accepting quits through the application's
// normal quit path, which saves.
#include "game/ui/AConfirmPopup.h"

namespace Quillo::Scene::MainScene::UI {

class LeaveGamePopup : public ::Quillo::UI::AConfirmPopup {
public:
    void OnAcceptButtonPressed() override;
    // "No" simply closes the question.
    void OnDeclineButtonPressed() override;
};

}  // namespace Quillo::Scene::MainScene::UI
