#pragma once
// The settings popup's layout for the 1080 x 1920 portrait reference: a tall window with the name
// field, the vibration, sound and reduced-motion switches, the music and effects volumes and the
// gameplay palette, and a close button in its corner.
namespace engine::ui {
class RectTransform;
}
namespace Quillo::Scene::MainScene::UI {
class SettingsPopup;
}

namespace Quillo::Content {

Scene::MainScene::UI::SettingsPopup* BuildSettingsPopup(engine::ui::RectTransform* parent);

}  // namespace Quillo::Content
