#pragma once
// The layouts of the screens after a win, for the 1080 x 1920 portrait canvas.
namespace engine::ui {
class RectTransform;
}
namespace Quillo::Scene::MainScene::UI {
class BonusCardsPanel;
class ChestRoomPanel;
class ItemUnlockPopup;
class WinPanel;
}  // namespace Quillo::Scene::MainScene::UI

namespace Quillo::Content {

Scene::MainScene::UI::WinPanel* BuildWinPanel(engine::ui::RectTransform* parent);
Scene::MainScene::UI::ChestRoomPanel* BuildChestRoomPanel(engine::ui::RectTransform* parent);
Scene::MainScene::UI::BonusCardsPanel* BuildBonusCardsPanel(engine::ui::RectTransform* parent);
Scene::MainScene::UI::ItemUnlockPopup* BuildItemUnlockPopup(engine::ui::RectTransform* parent);

}  // namespace Quillo::Content
