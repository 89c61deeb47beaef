#pragma once
// The way every end screen goes home: the main panel behind the full-screen fade, and the next
// level loaded while the screen is covered.
namespace Quillo::UI {
class AUIManager;
}

namespace Quillo::Scene::MainScene::UI {

void ReturnToMainPanel(::Quillo::UI::AUIManager* manager, float showDelay = 0);

}  // namespace Quillo::Scene::MainScene::UI
