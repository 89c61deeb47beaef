#pragma once
// Overrides the layout sizes of its object (any value below 0 is left to the other components), or
// takes the object out of layout groups altogether with ignoreLayout.
#include "engine/scene/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine::ui {

class LayoutElement : public Component, public ILayoutElement {
public:
    bool ignoreLayout = false;
    float minWidthValue = -1, preferredWidthValue = -1, flexibleWidthValue = -1;
    float minHeightValue = -1, preferredHeightValue = -1, flexibleHeightValue = -1;

    float minWidth() const override { return minWidthValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return 1; }
};

}  // namespace engine::ui
