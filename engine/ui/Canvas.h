#pragma once
// A UI canvas: the root of a tree of rectangles drawn over the 3D view (screen-space overlay).
// A root canvas sizes itself to the screen, divided by its scale factor (a CanvasScaler on the same
// object computes it; without one the canvas's own scaleFactor is used), and places its Transform so
// that world space below it is screen pixels. A canvas nested in another one is drawn inline, as part
// of its root canvas. Root canvases draw in ascending sortingOrder (equal orders: enabling order), and
// the pointer hits them in the reverse order. Only objects with a RectTransform take part: an object
// without one hides its subtree from drawing and raycasts.
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine::ui {

class Graphic;
class UIDrawList;

enum class RenderMode { ScreenSpaceOverlay };

class Canvas : public Component {
public:
    RenderMode renderMode() const { return RenderMode::ScreenSpaceOverlay; }
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    // The factor in use: canvas units to screen pixels.
    float scaleFactor() const { return m_appliedScale; }
    // Used when there is no enabled CanvasScaler.
    void SetScaleFactor(float factor);
    // Size of the root rectangle in canvas units.
    glm::vec2 size() const { return m_size; }

    bool isRootCanvas() const;
    Canvas* rootCanvas();

    // Re-reads the screen size and the scaler, and re-drives the root rectangle and Transform.
    void Refresh();

    // Appends this canvas's graphics in draw order (parents before children, siblings in order).
    void BuildDrawList(UIDrawList& out);
    // The topmost raycast target under a screen point, or null.
    Graphic* RaycastTopmost(glm::vec2 screenPoint);
    // Every raycast target under the point, topmost first.
    void RaycastAll(glm::vec2 screenPoint, std::vector<Graphic*>& out);

    void OnEnable() override;
    void OnDisable() override;

private:
    int m_sortingOrder = 0;
    float m_manualScale = 1.0f;
    float m_appliedScale = 1.0f;
    glm::vec2 m_size{0.0f};
};

}  // namespace engine::ui
