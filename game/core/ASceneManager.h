#pragma once
// Base of a scene's manager: registers with the application manager and hands itself to the
// scene's UI manager, or, when a scene was opened without the boot path, loads the boot scene
// (build index 0) instead.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Quillo::UI {
class AUIManager;
}

namespace Quillo::Scene {

class ASceneManager : public engine::Component {
public:
    enum class Scene { InitScene = 0, MainScene = 1 };
    static const char* SceneName(Scene s) { return s == Scene::InitScene ? "InitScene" : "MainScene"; }

    static inline engine::Event<> onSceneReady;
    static void SetSceneReady() { onSceneReady.Raise(); }

    // Authored: the scene's UI manager, if the scene has a UI.
    engine::Ref<::Quillo::UI::AUIManager> m_UIManager;
    ::Quillo::UI::AUIManager* UI() const { return m_UIManager.get(); }

    void Awake() override;
    virtual void OnQuit() {}
};

}  // namespace Quillo::Scene
