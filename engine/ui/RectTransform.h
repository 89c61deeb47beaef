#pragma once
// The rectangle of a UI object, anchored to its parent's rectangle.
//
// How it sits on the engine Transform: the RectTransform is a component next to the object's
// Transform. The Transform keeps the hierarchy (sibling order is draw order), rotation and scale;
// the RectTransform owns x and y of the Transform's localPosition and keeps them equal to its pivot's
// position relative to the parent rectangle's pivot, in the parent's local units. So the Transform's
// world matrix maps the rectangle into world space, which for a screen-space canvas is screen pixels
// (origin bottom-left, y up). Writing the Transform's localPosition directly (a tween, SetParent
// keeping the world position) moves anchoredPosition by the same amount. A root canvas drives its own
// RectTransform and Transform. An object whose parent has no RectTransform anchors to a zero-size
// parent rectangle at the parent's origin.
#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/UITypes.h"

namespace engine::ui {

class Canvas;
class CanvasGroup;
class Graphic;
class ILayoutController;
class ILayoutElement;
class LayoutElement;

enum class Axis { Horizontal = 0, Vertical = 1 };

class RectTransform : public Component {
public:
    // The RectTransform of an object, added when missing.
    static RectTransform* Of(GameObject* go);
    // A new object with a RectTransform under `parent` (may be null).
    static RectTransform* Create(std::string name, Transform* parent);
    static RectTransform* Create(std::string name, RectTransform* parent);

    glm::vec2 anchorMin() const { return m_anchorMin; }
    glm::vec2 anchorMax() const { return m_anchorMax; }
    glm::vec2 pivot() const { return m_pivot; }
    glm::vec2 anchoredPosition() const;
    glm::vec2 sizeDelta() const { return m_sizeDelta; }
    // Lower-left corner relative to the lower-left anchor, upper-right relative to the upper-right one.
    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;

    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors at the parent's corners and zero offsets (plus `inset` on each side).
    void Stretch(RectOffset inset = {});

    // The rectangle in local space: (0, 0) is the pivot.
    Rect rect() const;
    glm::vec2 size() const { return rect().size(); }
    glm::vec2 parentSize() const;
    RectTransform* parentRect() const;
    // Nearest canvas at or above this object.
    Canvas* canvas() const;
    // True for a root canvas's own rectangle, which the canvas sizes to the screen.
    bool drivenByCanvas() const { return m_driven; }

    // World-space corners, in the order bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetWorldCorners();
    // Bounds of the world corners in screen pixels (screen-space canvases).
    Rect GetScreenRect();

    // Brings the Transform's localPosition up to date (ancestors first, so the world matrix is right).
    void ApplyChain();
    // The same for this object alone, trusting its ancestors.
    void Apply();
    // For tree walks that already know the parent's size.
    void ApplyInParent(const RectTransform* parent, glm::vec2 parentSize);
    Rect RectInParent(glm::vec2 parentSize) const;

    // The UI components on this object, found once and refound when its components change, so the
    // per-frame walks need no casts.
    struct Parts {
        std::vector<Graphic*> graphics;
        std::vector<CanvasGroup*> groups;
        ILayoutController* controller = nullptr;
        Component* controllerComponent = nullptr;
        std::vector<std::pair<const Component*, const ILayoutElement*>> layoutElements;
        std::vector<const LayoutElement*> layoutOverrides;
    };
    const Parts& parts() const;

private:
    friend class Canvas;
    void SetDriven(glm::vec2 size);
    void AdoptExternalMove() const;
    glm::vec2 ComputeLocalPosition(const RectTransform* parent, glm::vec2 parentSize) const;
    void Changed();

    glm::vec2 m_anchorMin{0.5f};
    glm::vec2 m_anchorMax{0.5f};
    glm::vec2 m_pivot{0.5f};
    mutable glm::vec2 m_anchoredPosition{0.0f};
    glm::vec2 m_sizeDelta{100.0f};
    mutable glm::vec2 m_written{0.0f};
    mutable bool m_hasWritten = false;
    bool m_driven = false;  // a root canvas's own rectangle
    mutable Transform* m_parentKey = nullptr;
    mutable Ref<RectTransform> m_parentRect;
    mutable Parts m_parts;
    mutable std::vector<Ref<Component>> m_partRefs;
    mutable std::size_t m_partsCount = static_cast<std::size_t>(-1);
    mutable const Component* m_partsBack = nullptr;
};

}  // namespace engine::ui
