#pragma once
// The UI's engine system: the screen the canvases fit, the registry of canvases, the per-frame
// canvas update (scalers, layout groups, rectangles; after LateUpdate) and, on demand, the draw
// lists a renderer consumes.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/ui/UIDrawList.h"

namespace engine::ui {

class Canvas;

class UISystem : public EngineSystem {
public:
    // The world's UI system, installed on first use.
    static UISystem& Get();

    int order() const override { return 100; }
    void AfterLateUpdate() override { UpdateCanvases(); }

    // Screen size in pixels and the platform's content scale. Defaults: 1080 x 1920, 1.
    void SetScreenSize(glm::vec2 pixels, float displayScale = 1.0f);
    glm::vec2 screenSize() const { return m_screen; }
    float displayScale() const { return m_displayScale; }
    Event<glm::vec2> screenResized;

    // Scalers, layout groups and rectangles of every active root canvas. Runs each frame; call it
    // to see layout changes made since the last frame at once.
    void UpdateCanvases();
    // One list per active root canvas, ascending sorting order; updates the canvases first.
    const std::vector<UIDrawList>& BuildDrawLists();
    const std::vector<UIDrawList>& drawLists() const { return m_lists; }

    // Active root canvases, lowest sorting order first (equal orders: enabling order).
    std::vector<Canvas*> RootCanvases() const;

    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);

private:
    struct Entry {
        Ref<Canvas> canvas;
        std::uint64_t order;
    };
    std::vector<Entry> m_canvases;
    std::uint64_t m_nextOrder = 0;
    glm::vec2 m_screen{1080.0f, 1920.0f};
    float m_displayScale = 1.0f;
    std::vector<UIDrawList> m_lists;
};

}  // namespace engine::ui
