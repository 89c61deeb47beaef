#pragma once
// The ways back to the home screen (the root panel, which the home screen makes itself when it
// opens): behind the full-screen fade, with a fresh level loaded while the screen is covered.
namespace Quillo::UI {
class AUIManager;
}

namespace Quillo::Scene::MainScene::UI {

// After a run's end screens.
void ReturnToMainPanel(::Quillo::UI::AUIManager* manager, float showDelay = 0);
// In the middle of a run: the runner stops now, so nothing may end the run while the screen fades,
// and the run is dropped without a result.
void LeaveRunForHome(::Quillo::UI::AUIManager* manager);

}  // namespace Quillo::Scene::MainScene::UI
