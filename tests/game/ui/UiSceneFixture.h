#pragma once
// A world with one 1080 x 1920 canvas carrying a UI manager, built the way a scene is (fields set
// before anyone wakes), plus helpers to step time and tap the screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/ui/PushButton.h"

namespace Quillo::test {

class UiSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        world.GetOrAddSystem<engine::TweenSystem>();
        engine::ui::UISystem::Get().SetScreenSize({1080, 1920});
        engine::ui::EventSystem::Get();
    }

    // Builds a root canvas; `fill` adds its content (components wake after it returns).
    engine::GameObject* BuildCanvas(const std::function<void(engine::ui::RectTransform* root)>& fill) {
        return engine::Build("Canvas", [&](engine::GameObject& go) {
            go.AddComponent<engine::ui::Canvas>();
            go.AddComponent<engine::ui::CanvasScaler>();
            fill(engine::ui::RectTransform::Of(&go));
        });
    }

    static engine::ui::RectTransform* FullScreen(const std::string& name, engine::ui::RectTransform* parent) {
        auto* rt = engine::ui::RectTransform::Create(name, parent);
        rt->Stretch();
        return rt;
    }
    // A touchable button of `size` at `pos` from the parent's centre.
    static UI::PushButton* MakeButton(const std::string& name, engine::ui::RectTransform* parent, glm::vec2 pos = {0, 0},
                                      glm::vec2 size = {200, 200}) {
        auto* rt = engine::ui::RectTransform::Create(name, parent);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        rt->gameObject()->AddComponent<engine::ui::Graphic>();
        return rt->gameObject()->AddComponent<UI::PushButton>();
    }

    void Seconds(double s) { world.Run(static_cast<int>(s * 60.0 + 0.5)); }
    void Frames(int n) { world.Run(n); }

    // Screen point of a canvas position measured from the centre, at the reference scale.
    static glm::vec2 Screen(glm::vec2 canvasPos) { return glm::vec2(540, 960) + canvasPos; }
    static glm::vec2 CentreOf(engine::Component* c) {
        auto* rt = c->gameObject()->GetComponent<engine::ui::RectTransform>();
        engine::ui::UISystem::Get().UpdateCanvases();
        return rt->GetScreenRect().center();
    }
    static void Tap(glm::vec2 screen, int id = 0) {
        engine::ui::EventSystem::Get().InjectPointerDown(id, screen);
        engine::ui::EventSystem::Get().InjectPointerUp(id, screen);
    }

    engine::World world;
};

}  // namespace Quillo::test
