#pragma once
// What automatic layout asks of components.
//
// ILayoutElement: a component that has a size opinion (texts, images, layout groups, LayoutElement).
// A value below 0 means "no opinion". Among the components of one object, the highest layoutPriority
// with an opinion wins, and equal priorities take the largest value; no opinion at all gives 0.
//
// ILayoutController: a component that sets its children's rectangles (layout groups). The canvas
// update runs it top-down, after the object's own rectangle is settled and before its children's.
namespace engine::ui {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float minWidth() const { return -1.0f; }
    virtual float preferredWidth() const { return -1.0f; }
    virtual float flexibleWidth() const { return -1.0f; }
    virtual float minHeight() const { return -1.0f; }
    virtual float preferredHeight() const { return -1.0f; }
    virtual float flexibleHeight() const { return -1.0f; }
    virtual int layoutPriority() const { return 0; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void ApplyLayout() = 0;
};

}  // namespace engine::ui
