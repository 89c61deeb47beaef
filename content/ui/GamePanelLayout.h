#pragma once

namespace engine::ui {
class RectTransform;
}
namespace Quillo::InputControllers {
class SlideArea;
}
namespace Quillo::Scene::MainScene::UI {
class GamePanel;
}
namespace Quillo::UI {
class AUIManager;
}

namespace Quillo::Content {

// The run's HUD for the 1080 x 1920 portrait reference: the versus bar across the top, the level
// number with the progress bar under it, the home button, the run's coin counter, the key counter,
// the fever ring, the tower line along the left edge and the two steering hints at the bottom.
Scene::MainScene::UI::GamePanel* BuildGamePanel(engine::ui::RectTransform* parent);

// Hands the gameplay touch area, whose touches restart the hints' countdowns, to the game panel of
// `ui`; the scene calls it once both exist, before anything wakes.
void ConnectGamePanelInput(::Quillo::UI::AUIManager& ui, InputControllers::SlideArea* area);

}  // namespace Quillo::Content
