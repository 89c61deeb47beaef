#pragma once
// The booted game with the screens after a win at hand: the configuration is tuned before boot,
// panels are opened the way the win flow opens them, and buttons are pressed by pointer.
#include <functional>

#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameConfig.h"
#include "game/scenes/MainSceneManager.h"
#include "game/scenes/MainSceneUIManager.h"
#include "tests/support/GameHarness.h"

namespace Quillo::test {

struct RewardFixture {
    explicit RewardFixture(const std::function<void(GameConfig&)>& tune = {}, const std::function<void(GameDatas&)>& save = {}) {
        if (tune) tune(*h.content.config);
        h.BootAndSettle();
        if (save) save(h.datas());
        h.Seconds(1.2);  // the launch cover has faded and lets touches through
    }
    Scene::MainScene::UI::MainSceneUIManager* ui() const {
        auto* manager = dynamic_cast<Scene::MainScene::MainSceneManager*>(Scene::ASceneManager::currentSceneManager());
        return manager ? manager->UI() : nullptr;
    }
    // Opened at once, over whatever shows, as the win flow replaces the screen before it.
    template <typename T>
    T* Open() const {
        return ui()->OpenPanel<T>(0, false, true, false, true, true);
    }
    static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    static void Tap(const engine::Component* target) { GameHarness::Tap(target); }
    GameConfig& config() const { return *h.content.config; }

    GameHarness h;
};

}  // namespace Quillo::test
