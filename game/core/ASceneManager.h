#pragma once
// Base of a scene's manager: registers with the application manager, or, when a scene was opened
// without the boot path, loads the boot scene (build index 0) instead.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Quillo::Scene {

class ASceneManager : public engine::Component {
public:
    enum class Scene { InitScene = 0, MainScene = 1 };
    static const char* SceneName(Scene s) { return s == Scene::InitScene ? "InitScene" : "MainScene"; }

    static inline engine::Event<> onSceneReady;
    static void SetSceneReady() { onSceneReady.Raise(); }

    void Awake() override;
    virtual void OnQuit() {}
};

}  // namespace Quillo::Scene
