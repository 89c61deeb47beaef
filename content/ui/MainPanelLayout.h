#pragma once
// The home screen's layout for the 1080 x 1920 portrait reference: the player card, the key slots,
// the world strip with its two previews, the way to start (a PLAY button, or the slide hint when a
// sideways slide on the road starts the run), the shop and settings buttons, and the menu camera.
namespace engine::ui {
class RectTransform;
}
namespace Quillo::InputControllers {
class SlideArea;
}
namespace Quillo::Scene::MainScene::UI {
class MainPanel;
}

namespace Quillo::Content {

// Authored choices of the layout. Tests may change them before the main scene loads.
struct MainPanelLayoutOptions {
    // A PLAY button serves the pointer, the keyboard and the gamepad alike; with a slide to start the
    // menus' keys would have nothing to start a run with.
    bool useSlideAreaToStart = false;
};
MainPanelLayoutOptions& MainPanelLayoutSettings();

Scene::MainScene::UI::MainPanel* BuildMainPanel(engine::ui::RectTransform* parent);
// The panel starts runs from the gameplay's slide area, which the scene builds after the canvas.
void ConnectMainPanelSlideArea(Scene::MainScene::UI::MainPanel& panel, InputControllers::SlideArea* area);

}  // namespace Quillo::Content
