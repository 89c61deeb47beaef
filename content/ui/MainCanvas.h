#pragma once

namespace Quillo::Scene::MainScene::UI {
class MainSceneUIManager;
}

namespace Quillo::Content {

// The main scene's UI, laid out for the 1080 x 1920 portrait reference: the canvas with its UI
// manager, the currency and options bars, the processing overlay, an information popup, the launch
// cover, the fade curtain (and its FXManager), the main panel, the game panel, the screens after a
// win (win panel, chest room, bonus cards, item-unlock popup), the lose popup, the pause popup, the
// settings and the smaller menu popups (rating, leave game, offline earnings, network, consent) and
// the keyboard and gamepad focus with its frame. Call it from the
// scene builder and give the result to the scene manager's m_UIManager. Later screens add their
// panels and popups to the manager's lists.
Scene::MainScene::UI::MainSceneUIManager* BuildMainCanvas();

}  // namespace Quillo::Content
