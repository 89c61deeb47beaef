/*
 * Assembles the touch input as one object: a canvas holding a stretched slide area, and a manager
 * on the same root that is given that area.
 */
#include "content/player/GameplayInput.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/player/InputManager.h"
#include "game/player/SlideArea.h"

namespace Quillo::Content {

namespace {
// Panels and popups sit above it, so their buttons take a touch before the slide area does.
constexpr int kSortingOrder = -100;
}  // namespace

engine::GameObject* BuildGameplayInput() {
    return engine::Build("GameplayInput", [](engine::GameObject& root) {
        auto* canvas = root.AddComponent<engine::ui::Canvas>();
        canvas->SetSortingOrder(kSortingOrder);
        root.AddComponent<engine::ui::CanvasScaler>();
        engine::ui::RectTransform* rect = engine::ui::RectTransform::Create("SlideArea", root.transform());
        rect->Stretch();
        auto* area = rect->gameObject()->AddComponent<InputControllers::SlideArea>();
        // Zero alpha keeps the area unseen while it still covers the screen to take touches.
        area->SetColor({1, 1, 1, 0});
        area->m_rectTransform = rect;
        // Added last because it needs the finished area; without this link the manager would have
        // no slide area to read.
        root.AddComponent<InputControllers::InputManager>()->m_slideArea = area;
    });
}

}  // namespace Quillo::Content
