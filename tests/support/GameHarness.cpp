/*
 * Prepares the process-wide services for one test, loads the game content, and undoes the
 * overrides afterwards. Construction must come before Boot, since the scenes are registered there.
 * Tests then step the world, tap targets or add the bot.
 */
#include "tests/support/GameHarness.h"

#include "content/player/GameplayInput.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Paths.h"
#include "engine/services/Device.h"
#include "engine/services/Haptics.h"
#include "engine/services/Preferences.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameDatas.h"
#include "game/bot/AutoPlayer.h"
#include "game/player/InputManager.h"
#include "game/bot/ScreenPilot.h"

namespace Quillo::test {

GameHarness::GameHarness(std::int64_t utcNow) {
    // Redirected before anything else, so that later steps looking up the data folder get the
    // private one.
    engine::io::Paths::SetDataDirOverride(dir.path());
    engine::Preferences::ResetShared();
    engine::Device::Get().ResetOverrides();
    engine::Device::Get().SetUtcNowOverride(utcNow);
    engine::Device::Get().SetSystemLanguageOverride(std::string("English"));
    engine::Haptics::Get().ResetCounts();
    engine::AudioMixer::Main().ResetToDefaults();
    ApplicationManager::ResetStatics();
    engine::Log::ResetRepeats();
    content.Load();
    content.RegisterScenes();
}

GameHarness::~GameHarness() {
    // The world quits first, while the statics, the clock override and the private folder its
    // objects may use are still in place.
    world.Quit();
    // The player's reduced-motion choice is process-wide in the tween layer; the next test starts without it.
    engine::TweenManager::SetMotionReduced(false);
    ApplicationManager::ResetStatics();
    engine::Device::Get().ResetOverrides();
    engine::io::Paths::ClearDataDirOverride();
    engine::Preferences::ResetShared();
}

void GameHarness::Boot() { world.LoadSceneImmediate("InitScene"); }

void GameHarness::BootAndSettle(bool offerDailyGift) {
    Boot();
    // Stops as soon as the time is initialised, and after 10 frames at the latest, so a failed
    // launch check cannot hang the test.
    for (int i = 0; i < 10 && !ApplicationManager::utcInitialized(); ++i) world.Step(1.0 / 60.0);
    // The home screen offers the gift once it has finished showing, well after these frames.
    if (!offerDailyGift) datas().UpdateLastDailyGiftDate();
}

AutoPlayer* GameHarness::AddBot() {
    // Built only when absent, so a scene that already has its input keeps it.
    if (!InputControllers::InputManager::singleton) Content::BuildGameplayInput();
    engine::GameObject* go = engine::GameObject::Create("AutoPlayer");
    auto* bot = go->AddComponent<AutoPlayer>();
    // The home screen's PLAY is pressed by the pilot, by its place on the screen.
    go->AddComponent<Scene::MainScene::UI::ScreenPilot>()->m_autoPlayer = bot;
    return bot;
}

ApplicationManager& GameHarness::app() const { return *ApplicationManager::singleton(); }

void GameHarness::Tap(const engine::Component* target) {
    // Layout is brought up to date first; otherwise the centre could come from an old rectangle
    // and the tap would miss.
    engine::ui::UISystem::Get().UpdateCanvases();
    const glm::vec2 at = target->gameObject()->GetComponent<engine::ui::RectTransform>()->GetScreenRect().center();
    engine::ui::EventSystem::Get().InjectPointerDown(0, at);
    engine::ui::EventSystem::Get().InjectPointerUp(0, at);
}

}  // namespace Quillo::test
