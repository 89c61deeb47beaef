/*
 * Builds the objects of two scenes in code and wires the references between them. BuildInitScene
 * hands the shared content to the application manager; BuildMainScene puts up the scene manager
 * and its canvas, then the other managers, input, camera, icon studio and light. The order
 * matters: the panels must exist before input is connected to them, and the effects manager before
 * the camera's shake helper is handed to it.
 */
#include "content/scenes/MainScene.h"

#include "content/GameContent.h"
#include "content/items/ItemIcons.h"
#include "content/player/GameplayInput.h"
#include "content/ui/GamePanelLayout.h"
#include "content/ui/MainCanvas.h"
#include "content/ui/MainPanelLayout.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/NoiseSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameManager.h"
#include "game/scenes/InitSceneManager.h"
#include "game/scenes/MainSceneManager.h"
#include "game/player/InputManager.h"
#include "game/screens/MainPanel.h"
#include "game/scenes/MainSceneUIManager.h"
#include "game/helpers/QuilloCamera.h"
#include "game/helpers/ScreenShakeHelper.h"
#include "game/presentation/FXManager.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/ThemeManager.h"

namespace Quillo::Content {

namespace {

void BuildSoundManager() {
    engine::GameObject* go = engine::GameObject::Create("SoundManager");
    auto* sounds = go->AddComponent<SoundManager>();
    // Effects and music get separate sources on one object, so the group, loop and volume set for
    // the music leave the effects untouched.
    auto* sfx = go->AddComponent<engine::AudioSource>();
    sounds->sfxSource = sfx;
    // The music sits under the effects.
    auto* music = go->AddComponent<engine::AudioSource>();
    music->group = engine::MixerGroup::Music;
    music->loop = true;
    music->volume = 0.3f;
    sounds->musicSource = music;
}

}  // namespace

void BuildInitScene(GameContent& content) {
    engine::GameObject* app = engine::GameObject::Create("ApplicationManager");
    auto* manager = app->AddComponent<ApplicationManager>();
    // Config, assets and data are in place before the InitSceneManager below is created, so
    // nothing it starts can find the manager half filled.
    manager->m_gameConfig = content.config.get();
    manager->m_gameAssets = content.assets.get();
    manager->m_gameDatas = content.datas.get();
    manager->m_isRewardedAvailable = true;
    engine::GameObject::Create("InitSceneManager")->AddComponent<Scene::InitSceneManager>();
}

void BuildMainScene(GameContent&) {
    auto* sceneManager = engine::GameObject::Create("MainSceneManager")->AddComponent<Scene::MainScene::MainSceneManager>();
    // The code below dereferences this result directly, so BuildMainCanvas has to return a
    // manager.
    sceneManager->m_UIManager = BuildMainCanvas();
    engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    engine::GameObject::Create("ThemeManager")->AddComponent<ThemeManager>();
    BuildSoundManager();
    engine::GameObject* input = BuildGameplayInput();
    // A sideways slide on the road starts the run from the home screen.
    auto* inputManager = input ? input->GetComponent<InputControllers::InputManager>() : nullptr;
    // Panels are held by a base type, so the cast picks out the home panel and skips the other
    // kinds. Without an input manager nothing is connected.
    for (auto& panel : sceneManager->m_UIManager->m_panels) {
        if (auto* mainPanel = dynamic_cast<Scene::MainScene::UI::MainPanel*>(panel.get()); mainPanel && inputManager) {
            ConnectMainPanelSlideArea(*mainPanel, inputManager->m_slideArea.get());
        }
    }
    // Touches on the road restart the run hints' countdowns.
    if (inputManager) ConnectGamePanelInput(*sceneManager->m_UIManager, inputManager->m_slideArea.get());

    // The real camera shows whichever virtual camera has the highest priority.
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->fieldOfView = 60.0f;
    // Geometry farther than 400 units from the camera is clipped.
    cam->farClipPlane = 400.0f;
    camera->AddComponent<engine::CameraBrain>();
    auto* shake = camera->AddComponent<Helpers::ScreenShakeHelper>();
    shake->m_noiseProfile = engine::NoiseSettings::Shake();
    // The effects service (built with the canvas) shakes this camera and throws confetti in front of it.
    for (engine::GameObject* root : camera->scene()->GetRootGameObjects()) {
        // The search covers root objects, so an FXManager moved under a parent would get neither
        // the shake helper nor the confetti template.
        if (auto* fx = root->GetComponent<FXManager>()) {
            fx->m_screenShakeHelper = shake;
            fx->m_confettiPSTemplate = engine::TemplateRegistry::Get().Find("Confetti");
        }
    }
    // After the theme manager: on a level load the theme installs its sky before this copies it.
    camera->AddComponent<Helpers::QuilloCamera>()->m_offsetSkyboxTexture = true;

    engine::GameObject::Create("ItemIconStudio")->AddComponent<ItemIconStudio>();

    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->AddComponent<engine::Light>();
    // The light keeps its default settings; only its direction is chosen here, 50 degrees about X
    // and -30 about Y.
    sun->transform()->SetEulerAngles({50.0f, -30.0f, 0.0f});
}

}  // namespace Quillo::Content
