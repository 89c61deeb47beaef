#pragma once
// Lines up its active children from left to right inside its rectangle, less padding, with spacing.
// Width: each child gets its minimum, then up to its preferred size as room allows, then shares the
// room left over by its flexible width; with no flexible child the row is placed by childAlignment.
// Height: a child takes its preferred height (or all the inner height when flexible), placed by
// childAlignment. childControlWidth/Height let the group set the children's sizes; without them a
// child keeps its size (and counts with it). childForceExpand makes every child at least flexible 1.
// Children are anchored at the group's top-left by the group. Defaults: no size
// control, force expand on.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITypes.h"

namespace engine::ui {

class HorizontalLayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void ApplyLayout() override;

    float minWidth() const override { return Totals(Axis::Horizontal).min; }
    float preferredWidth() const override { return Totals(Axis::Horizontal).preferred; }
    float flexibleWidth() const override { return Totals(Axis::Horizontal).flexible; }
    float minHeight() const override { return Totals(Axis::Vertical).min; }
    float preferredHeight() const override { return Totals(Axis::Vertical).preferred; }
    float flexibleHeight() const override { return Totals(Axis::Vertical).flexible; }

private:
    struct Sizes {
        float min = 0, preferred = 0, flexible = 0;
    };
    std::vector<RectTransform*> Children() const;
    Sizes ChildSizes(const RectTransform* child, Axis axis) const;
    Sizes Totals(Axis axis) const;
    float StartOffset(Axis axis, float requiredWithoutPadding, float available) const;
    void SetChildAlongAxis(RectTransform* child, Axis axis, float pos, float size) const;
};

}  // namespace engine::ui
