#pragma once
// A full-screen touch area of the UI that turns pointer events into a per-frame drag vector. The
// gameplay reads it through InputManager; other screens use their own instance (first slide, tutorial
// timers, shop preview). Raw keyboard axes, while non-zero, replace the drag.
#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {
class RectTransform;
}

namespace Quillo::InputControllers {

class SlideArea : public engine::ui::Graphic,
                  public engine::ui::IPointerDownHandler,
                  public engine::ui::IDragHandler,
                  public engine::ui::IPointerUpHandler {
public:
    engine::Event<> onPointerDownAction;
    engine::Event<> onHorizontalSlideAction;
    // Rectangle in which touch positions are measured (set in the scene).
    engine::Ref<engine::ui::RectTransform> m_rectTransform;
    bool horizontalOnly = true;
    // Last touch point relative to the rectangle's pivot, in screen pixels, and as a fraction of
    // half the screen size.
    glm::vec2 touchPosition{0.0f};
    glm::vec2 touchPosRatio{0.0f};

    // World units of the last drag event, consumed by the next frame's update.
    glm::vec2 pointerDelta() const { return m_pointerDelta; }
    // This frame's movement.
    glm::vec2 delta() const { return m_delta; }
    bool moved() const { return m_delta != glm::vec2(0.0f); }
    bool isMoving() const { return m_touchCount > 0; }
    int touchCount() const { return m_touchCount; }

    void OnPointerDown(const engine::ui::PointerEventData& e) override;
    void OnDrag(const engine::ui::PointerEventData& e) override;
    void OnPointerUp(const engine::ui::PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    // Updates touchPosition and touchPosRatio; false when the point cannot be placed in the rectangle.
    bool ConvertTouch(glm::vec2 screenPos);

    glm::vec2 m_pointerDelta{0.0f};
    glm::vec2 m_delta{0.0f};
    int m_touchCount = 0;
};

}  // namespace Quillo::InputControllers
