#include "game/player/SlideArea.h"

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UISystem.h"

namespace Quillo::InputControllers {

namespace {
// A fresh camera's half height, for a scene that has no main camera yet.
constexpr float kDefaultOrthographicSize = 5.0f;

float OrthographicSize() {
    const engine::Camera* cam = engine::Camera::main();
    return cam ? cam->orthographicSize : kDefaultOrthographicSize;
}

// Pointer positions are pixels of the screen the canvases fit.
glm::vec2 ScreenPixels() { return engine::ui::UISystem::Get().screenSize(); }
}  // namespace

void SlideArea::Awake() {
    // Without a rectangle from the scene, touches are measured in the area's own.
    if (!m_rectTransform) m_rectTransform = rectTransform();
}

void SlideArea::OnEnable() {
    // A pointer still held while the area was off is forgotten.
    m_touchCount = 0;
}

void SlideArea::Start() {
    m_pointerDelta = glm::vec2(0.0f);
    m_delta = glm::vec2(0.0f);
}

bool SlideArea::ConvertTouch(glm::vec2 screenPos) {
    engine::ui::RectTransform* rect = m_rectTransform.get();
    if (!rect) return false;
    glm::vec2 local;
    if (!engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPos, local)) return false;
    engine::ui::Canvas* canvas = rect->canvas();
    const float scale = canvas ? canvas->rootCanvas()->scaleFactor() : 1.0f;
    touchPosition = local * scale;
    const glm::vec2 screen = ScreenPixels();
    touchPosRatio = glm::vec2(2.0f * touchPosition.x / screen.x, 2.0f * touchPosition.y / screen.y);
    return true;
}

void SlideArea::OnPointerDown(const engine::ui::PointerEventData& e) {
    // Counted first, so isMoving holds even when the point cannot be converted.
    ++m_touchCount;
    if (!ConvertTouch(e.position)) return;
    m_pointerDelta = glm::vec2(0.0f);
    onPointerDownAction.Raise();
}

void SlideArea::OnDrag(const engine::ui::PointerEventData& e) {
    // Relative to the screen height, so a full-height drag is twice the orthographic size on any
    // screen. The last drag of a frame wins.
    m_pointerDelta = e.delta / ScreenPixels().y * 2.0f * OrthographicSize();
    if (!ConvertTouch(e.position)) return;
    if (m_pointerDelta.x != 0.0f) onHorizontalSlideAction.Raise();
}

void SlideArea::OnPointerUp(const engine::ui::PointerEventData&) {
    if (m_touchCount > 0) --m_touchCount;
    m_pointerDelta = glm::vec2(0.0f);
    touchPosRatio = glm::vec2(0.0f);
    touchPosition = glm::vec2(0.0f);
}

void SlideArea::Update() {
    const float vertical = engine::Input::GetAxisRaw("Vertical");
    const float horizontal = engine::Input::GetAxisRaw("Horizontal");
    if (vertical != 0.0f || horizontal != 0.0f) {
        // Keys steer at a fixed rate; a drag made meanwhile waits in pointerDelta.
        m_delta = glm::vec2(horizontal, horizontalOnly ? 0.0f : vertical) * engine::Time::deltaTime() * 2.0f;
    } else if (m_pointerDelta != glm::vec2(0.0f)) {
        m_delta = m_pointerDelta;
        if (horizontalOnly) m_delta.y = 0.0f;
        m_pointerDelta = glm::vec2(0.0f);
    } else {
        m_delta = glm::vec2(0.0f);
    }
}

}  // namespace Quillo::InputControllers
