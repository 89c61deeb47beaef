#pragma once
// The booted game on its home screen, with saved data and configuration that a test may prepare
// before the boot reads them; the screens are driven with the HUD fixture's real pointer events.
#include <functional>

#include "content/ui/MainPanelLayout.h"
#include "game/screens/LosePopup.h"
#include "game/screens/MainPanel.h"
#include "tests/content/screens/HudFixture.h"

namespace Quillo::test {

struct ScreensFixture {
    using MainPanel = Scene::MainScene::UI::MainPanel;
    using LosePopup = Scene::MainScene::UI::LosePopup;
    using GamePanel = Scene::MainScene::UI::GamePanel;
    using State = GameManager::GameState;

    // `prepare` runs before the boot: write a save, change the configuration or the layout's choices.
    explicit ScreensFixture(const std::function<void(GameHarness&)>& prepare = {}) {
        if (prepare) prepare(h);
        h.BootAndSettle();
        h.Seconds(1.0);  // the launch cover has faded and the home screen has shown
    }
    ~ScreensFixture() { Content::MainPanelLayoutSettings() = {}; }

    Scene::MainScene::UI::MainSceneUIManager* ui() const {
        auto* manager = dynamic_cast<Scene::MainScene::MainSceneManager*>(Scene::ASceneManager::currentSceneManager());
        return manager ? manager->UI() : nullptr;
    }
    MainPanel* panel() const { return ui()->GetPanel<MainPanel>(); }
    LosePopup* losePopup() const { return ui()->GetPopup<LosePopup>(); }
    GameManager& gm() const { return *GameManager::Instance(); }
    static void Slide() { HudFixture::Slide(); }
    void StartRun() const { HudFixture::StartFromHome(*ui()); }
    static void Tap(engine::Component* target) { HudFixture::Tap(target); }

    GameHarness h;
};

}  // namespace Quillo::test
