#pragma once
// The lose popup's layout for the 1080 x 1920 portrait reference: the "LEVEL FAILED" window, one
// action button in each of its nine dresses (revive, retry and skip; rewarded video, free, VIP) at
// the same place, the no-thanks link under it and the ads-free layout's single NEXT button.
namespace engine::ui {
class RectTransform;
}
namespace Quillo::Scene::MainScene::UI {
class LosePopup;
}

namespace Quillo::Content {

Scene::MainScene::UI::LosePopup* BuildLosePopup(engine::ui::RectTransform* parent);

}  // namespace Quillo::Content
