#pragma once
// Base of a scene's manager: becomes the current one and hands itself to the scene's UI manager,
// or, when a scene was opened without the boot path, loads the boot scene (build index 0) instead.
// The application manager, below the UI, does not keep it: the current one is kept here.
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
    // The manager of the scene shown (null before the first scene and after it is gone).
    static ASceneManager* currentSceneManager() { return s_current.get(); }
    static void Load(Scene scene);

    // Authored: the scene's UI manager, if the scene has a UI.
    engine::Ref<::Quillo::UI::AUIManager> m_UIManager;
    ::Quillo::UI::AUIManager* UI() const { return m_UIManager.get(); }

    void Awake() override;
    virtual void OnQuit() {}

private:
    static inline engine::Ref<ASceneManager> s_current;
};

}  // namespace Quillo::Scene
