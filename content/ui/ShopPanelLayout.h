#pragma once
// The shop's layout for the 1080 x 1920 portrait reference: the 3D preview in the top half (its rig
// stands far below the world, where only the preview camera looks), the tab bar, the RV line and the
// item grid with the page dots and arrows, the random-unlock and free-coins buttons, and home.
namespace engine::ui {
class RectTransform;
}
namespace Quillo::Scene::MainScene::UI {
class ShopPanel;
}

namespace Quillo::Content {

// Registers the templates the shop builds at run time (item button, tab, page dot).
void RegisterShopTemplates();
Scene::MainScene::UI::ShopPanel* BuildShopPanel(engine::ui::RectTransform* parent);

}  // namespace Quillo::Content
