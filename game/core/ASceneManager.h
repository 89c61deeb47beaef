#pragma once
// Base of a scene's manager. Registers with the application manager.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Quillo::Scene {

class ASceneManager : public engine::Component {
public:
    enum class Scene { InitScene = 0, MainScene = 1 };
    static const char* SceneName(Scene s) { return s == Scene::InitScene ? "InitScene" : "MainScene"; }

    static inline engine::Event<> onSceneReady;
    static void SetSceneReady() { onSceneReady.Raise(); }
    virtual void OnQuit() {}
};

}  // namespace Quillo::Scene
