/*
 * Answers what a layout needs to know about a rectangle: its minimum, preferred and flexible size
 * on an axis, and which children take part. The sizes come from one scan over the layout elements
 * listed in the rectangle's parts, with the getter chosen by axis.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutElement.h"

namespace engine::ui {

namespace {
// Disabled and destroyed components and negative values are skipped. Values 64 at priority 0 and
// 40 at priority 1 give 40; a second priority 1 value of 50 raises it to 50. A null rectangle
// gives 0.
template <typename Get>
float Property(const RectTransform* rect, Get&& get) {
    if (!rect) return 0;
    float best = 0;
    int bestPriority = -1000000;
    bool found = false;
    for (const auto& [c, e] : rect->parts().layoutElements) {
        if (c->destroyed() || !c->enabled()) continue;
        const float v = get(*e);
        if (v < 0) continue;
        const int p = e->layoutPriority();
        if (!found || p > bestPriority) {
            best = v;
            bestPriority = p;
            found = true;
        } else if (p == bestPriority) {
            best = std::max(best, v);
        }
    }
    return best;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, Axis axis) {
    return axis == Axis::Horizontal ? Property(rect, [](const ILayoutElement& e) { return e.minWidth(); })
                                    : Property(rect, [](const ILayoutElement& e) { return e.minHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, Axis axis) {
    const float pref = axis == Axis::Horizontal ? Property(rect, [](const ILayoutElement& e) { return e.preferredWidth(); })
                                                : Property(rect, [](const ILayoutElement& e) { return e.preferredHeight(); });
    // A preferred size below the minimum is lifted to it: 30 with minimum 50 gives 50.
    return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, Axis axis) {
    return axis == Axis::Horizontal ? Property(rect, [](const ILayoutElement& e) { return e.flexibleWidth(); })
                                    : Property(rect, [](const ILayoutElement& e) { return e.flexibleHeight(); });
}

bool LayoutUtility::IsIgnored(const RectTransform* rect) {
    if (!rect) return true;
    for (const LayoutElement* le : rect->parts().layoutOverrides) {
        if (le->enabled() && !le->destroyed() && le->ignoreLayout) return true;
    }
    return false;
}

std::vector<RectTransform*> LayoutUtility::LaidOutChildren(const Transform* parent) {
    std::vector<RectTransform*> out;
    for (Transform* t : parent->children()) {
        GameObject* go = t->gameObject();
        // Only the child's own active flag is tested, so an inactive parent does not by itself
        // empty the list.
        if (!go->activeSelf()) continue;
        auto* rt = go->GetComponent<RectTransform>();
        if (rt && !IsIgnored(rt)) out.push_back(rt);
    }
    return out;
}

}  // namespace engine::ui
