#pragma once
// The smaller popups of the menus, for the 1080 x 1920 portrait reference: the two-step rating
// request, the leave-game question, the offline earnings with their notification question, the
// network alert and the consent question (the last is a plain object, hidden until asked for).
namespace engine::ui {
class RectTransform;
}
namespace Quillo::Scene::MainScene::UI {
class LeaveGamePopup;
class NetworkAlertPopup;
class OfflineEarningNotificationPopup;
class OfflineEarningPopup;
class RatingPopup;
}  // namespace Quillo::Scene::MainScene::UI
namespace Quillo::UI {
class GDPRPopup;
}

namespace Quillo::Content {

Scene::MainScene::UI::RatingPopup* BuildRatingPopup(engine::ui::RectTransform* parent);
Scene::MainScene::UI::LeaveGamePopup* BuildLeaveGamePopup(engine::ui::RectTransform* parent);
Scene::MainScene::UI::OfflineEarningPopup* BuildOfflineEarningPopup(engine::ui::RectTransform* parent);
Scene::MainScene::UI::OfflineEarningNotificationPopup* BuildOfflineEarningNotificationPopup(engine::ui::RectTransform* parent);
Scene::MainScene::UI::NetworkAlertPopup* BuildNetworkAlertPopup(engine::ui::RectTransform* parent);
UI::GDPRPopup* BuildGDPRPopup(engine::ui::RectTransform* parent);

}  // namespace Quillo::Content
