#pragma once
// A world with one portrait canvas at the 1080 x 1920 reference, and helpers to build and poke UI.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        ui().SetScreenSize({1080, 1920});
        canvas = MakeCanvas("Canvas");
    }

    static UISystem& ui() { return UISystem::Get(); }
    static EventSystem& events() { return EventSystem::Get(); }

    static Canvas* MakeCanvas(std::string name, int sortingOrder = 0) {
        GameObject* go = GameObject::Create(std::move(name));
        auto* c = go->AddComponent<Canvas>();
        go->AddComponent<CanvasScaler>();
        c->SetSortingOrder(sortingOrder);
        return c;
    }

    // A centred-anchor rectangle at `pos` (from the parent's centre) with `size`.
    static RectTransform* MakeRect(std::string name, Component* parent, glm::vec2 pos = {0, 0}, glm::vec2 size = {100, 100}) {
        RectTransform* rt = RectTransform::Create(std::move(name), parent->transform());
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }

    template <typename T = Graphic>
    static T* MakeGraphic(std::string name, Component* parent, glm::vec2 pos = {0, 0}, glm::vec2 size = {100, 100}) {
        return MakeRect(std::move(name), parent, pos, size)->gameObject()->template AddComponent<T>();
    }

    // Screen point of a canvas-space position (canvas centre is the origin), at the reference scale.
    static glm::vec2 Screen(glm::vec2 canvasPos) { return glm::vec2(540, 960) + canvasPos; }

    static void Tap(glm::vec2 screen, int id = 0) {
        events().InjectPointerDown(id, screen);
        events().InjectPointerUp(id, screen);
    }

    World world;
    Canvas* canvas = nullptr;
};

}  // namespace uitest
