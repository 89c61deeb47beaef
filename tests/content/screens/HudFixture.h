#pragma once
// The booted game with a run started the way a player starts one (PLAY on the home screen, or a
// slide on the road when the home screen starts that way), its HUD open; helpers to touch the
// screen and to reach the HUD's parts.
#include <functional>

#include <glm/vec2.hpp>

#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameDatas.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/scenes/MainSceneManager.h"
#include "game/screens/GamePanel.h"
#include "game/screens/MainPanel.h"
#include "game/bot/ScreenPilot.h"
#include "game/ui/PushButton.h"
#include "game/scenes/MainSceneUIManager.h"
#include "tests/support/GameHarness.h"

namespace Quillo::test {

struct HudFixture {
    using GamePanel = Scene::MainScene::UI::GamePanel;
    using State = GameManager::GameState;

    // `start` false stays on the home screen. `standStill` keeps the runner at the start line, so
    // a long test is never ended by the track. `prepare` sets saved data or configuration up before
    // the boot reads them.
    explicit HudFixture(bool start = true, bool standStill = true,
                        const std::function<void(GameHarness&)>& prepare = {}) {
        if (standStill) h.content.config->game.playerSpeed = 0;
        if (prepare) prepare(h);
        h.BootAndSettle();
        h.Seconds(1.0);  // the launch cover has faded
        if (start) StartRun();
    }
    void StartRun() {
        StartFromHome(*ui());
        h.Seconds(0.6);  // the HUD has shown
    }
    // PLAY when the home screen shows it, otherwise a slide on the road.
    static void StartFromHome(const Scene::MainScene::UI::MainSceneUIManager& ui) {
        auto* home = ui.GetPanel<Scene::MainScene::UI::MainPanel>();
        if (home && !home->m_useSlideAreaToStart) {
            Tap(home->m_startBtn.get());
        } else {
            Slide();
        }
    }
    Scene::MainScene::UI::MainSceneUIManager* ui() const {
        auto* manager = dynamic_cast<Scene::MainScene::MainSceneManager*>(Scene::ASceneManager::currentSceneManager());
        return manager ? manager->UI() : nullptr;
    }
    GamePanel* hud() const { return ui()->GetPanel<GamePanel>(); }
    GameManager& gm() const { return *GameManager::Instance(); }

    static glm::vec2 Centre() { return engine::ui::UISystem::Get().screenSize() * 0.5f; }
    // A finger put down on the road and dragged sideways, then lifted.
    static void Slide() {
        engine::ui::UISystem::Get().UpdateCanvases();
        auto& events = engine::ui::EventSystem::Get();
        const glm::vec2 at = Centre();
        events.InjectPointerDown(0, at);
        events.InjectPointerMove(0, at + glm::vec2(events.dragThreshold * 3.0f, 0.0f));
        events.InjectPointerUp(0, at + glm::vec2(events.dragThreshold * 3.0f, 0.0f));
    }
    static void Tap(const engine::Component* target) { GameHarness::Tap(target); }

    GameHarness h;
};

// After a win: lets a screen pilot play the screens that follow (win panel, chest room or bonus
// cards) by pointer until the home screen is back and ready; false if it is not within `seconds`.
inline bool PlayTheScreensAfterAWin(GameHarness& h, double seconds = 40.0) {
    engine::GameObject* go = engine::GameObject::Create("TestPilot");
    go->AddComponent<Scene::MainScene::UI::ScreenPilot>();
    auto* manager = dynamic_cast<Scene::MainScene::MainSceneManager*>(Scene::ASceneManager::currentSceneManager());
    auto* ui = manager ? manager->UI() : nullptr;
    bool home = false;
    for (int i = 0; i < static_cast<int>(seconds * 60.0) && !home; ++i) {
        h.Frames(1);
        auto* panel = ui ? dynamic_cast<Scene::MainScene::UI::MainPanel*>(ui->currentPanel()) : nullptr;
        home = panel && panel->CanClick() && !GameManager::Instance()->inLoading();
    }
    engine::Object::Destroy(go);
    h.Frames(1);
    return home;
}

}  // namespace Quillo::test
