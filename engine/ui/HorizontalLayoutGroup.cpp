/*
 * Lays children out in a row in two passes. The first sums their sizes, shares out the width and
 * places each child from left to right; the second fits and aligns each child's height on its own.
 * ChildSizes supplies the measurements for both passes, and SetChildAlongAxis writes the result to
 * one axis, leaving the other as it was.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutUtility.h"

namespace engine::ui {

std::vector<RectTransform*> HorizontalLayoutGroup::Children() const { return LayoutUtility::LaidOutChildren(transform()); }

HorizontalLayoutGroup::Sizes HorizontalLayoutGroup::ChildSizes(const RectTransform* child, Axis axis) const {
    const bool horizontal = axis == Axis::Horizontal;
    const bool control = horizontal ? childControlWidth : childControlHeight;
    const bool expand = horizontal ? childForceExpandWidth : childForceExpandHeight;
    Sizes s;
    if (control) {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        // A child whose size isn't controlled counts with its present size, as both minimum and
        // preferred.
        s.min = s.preferred = child->rect().size()[static_cast<int>(axis)];
    }
    // Raises flexible to at least 1 so the child takes a share of spare room; a larger value, such
    // as 3, is kept.
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

HorizontalLayoutGroup::Sizes HorizontalLayoutGroup::Totals(Axis axis) const {
    const std::vector<RectTransform*> kids = Children();
    Sizes t;
    if (axis == Axis::Horizontal) {
        for (const RectTransform* c : kids) {
            const Sizes s = ChildSizes(c, axis);
            t.min += s.min;
            t.preferred += s.preferred;
            t.flexible += s.flexible;
        }
        // size() is unsigned, so subtracting 1 from an empty row would wrap around.
        const float gaps = kids.empty() ? 0.0f : spacing * static_cast<float>(kids.size() - 1);
        t.min += padding.horizontal() + gaps;
        t.preferred += padding.horizontal() + gaps;
    } else {
        for (const RectTransform* c : kids) {
            const Sizes s = ChildSizes(c, axis);
            // Across the row the children lie side by side, so the largest one decides.
            t.min = std::max(t.min, s.min);
            t.preferred = std::max(t.preferred, s.preferred);
            t.flexible = std::max(t.flexible, s.flexible);
        }
        t.min += padding.vertical();
        t.preferred += padding.vertical();
    }
    return t;
}

// Padding must not be part of requiredWithoutPadding, as it is subtracted here. With 100
// available, padding 10 on both sides and 40 required, 40 is left over, so a fraction of 0.5 gives
// an offset of 30.
float HorizontalLayoutGroup::StartOffset(Axis axis, float requiredWithoutPadding, float available) const {
    const glm::vec2 frac = AnchorFraction(childAlignment);
    if (axis == Axis::Horizontal) {
        return padding.left + (available - requiredWithoutPadding - padding.horizontal()) * frac.x;
    }
    // Vertical offsets run down from the top edge.
    return padding.top + (available - requiredWithoutPadding - padding.vertical()) * (1.0f - frac.y);
}

void HorizontalLayoutGroup::SetChildAlongAxis(RectTransform* child, Axis axis, float pos, float size) const {
    const int i = static_cast<int>(axis);
    const bool control = axis == Axis::Horizontal ? childControlWidth : childControlHeight;
    const float own = child->rect().size()[i];
    if (!control) {
        // The child keeps its size and sits in its slot by the alignment.
        const glm::vec2 frac = AnchorFraction(childAlignment);
        const float align = axis == Axis::Horizontal ? frac.x : 1.0f - frac.y;
        // A child 60 wide in a slot of 100, centred, moves 20 further in.
        pos += (size - own) * align;
        size = own;
    }
    glm::vec2 aMin = child->anchorMin(), aMax = child->anchorMax();
    // With both anchors at one point on this axis, sizeDelta is the size itself.
    aMin[i] = aMax[i] = axis == Axis::Horizontal ? 0.0f : 1.0f;
    child->SetAnchors(aMin, aMax);
    glm::vec2 sd = child->sizeDelta();
    sd[i] = size;
    child->SetSizeDelta(sd);
    glm::vec2 ap = child->anchoredPosition();
    const glm::vec2 pivot = child->pivot();
    // pos is the distance to the child's near edge, but anchoredPosition places its pivot. With
    // pos 10, size 100 and a centred pivot this gives 60 across or -60 down.
    ap[i] = axis == Axis::Horizontal ? pos + size * pivot.x : -(pos + size * (1.0f - pivot.y));
    child->SetAnchoredPosition(ap);
}

void HorizontalLayoutGroup::ApplyLayout() {
    const std::vector<RectTransform*> kids = Children();
    if (kids.empty()) return;
    const Rect r = RectTransform::Of(gameObject())->rect();

    // Along the row.
    {
        const Sizes total = Totals(Axis::Horizontal);
        const float size = r.width;
        float pos = padding.left;
        float flexMultiplier = 0;
        const float surplus = size - total.preferred;
        if (surplus > 0) {
            // Without flexible children the whole row is shifted by the alignment; otherwise the
            // surplus goes into the slots and the row starts at the padding.
            if (total.flexible == 0) {
                // total.preferred includes the padding, which StartOffset subtracts itself.
                pos = StartOffset(Axis::Horizontal, total.preferred - padding.horizontal(), size);
            } else {
                // With a width of 300, 240 preferred and flexible adding up to 3, each unit is
                // worth 20, so a child with 2 grows by 40.
                flexMultiplier = surplus / total.flexible;
            }
        }
        // Tells how far the slots can grow from minimum towards preferred: totals of 100 and 200
        // in a width of 150 give 0.5. Below the minimum it stays at 0 and the row overflows. The
        // test avoids a division by zero.
        const float minToPreferred =
            total.min != total.preferred ? Mathf::Clamp01((size - total.min) / (total.preferred - total.min)) : 0.0f;
        for (RectTransform* c : kids) {
            const Sizes s = ChildSizes(c, Axis::Horizontal);
            const float w = Mathf::LerpUnclamped(s.min, s.preferred, minToPreferred) + s.flexible * flexMultiplier;
            SetChildAlongAxis(c, Axis::Horizontal, pos, w);
            // Advances by the slot, not by the child's own width, which can differ when widths
            // aren't controlled.
            pos += w + spacing;
        }
    }
    // Across it (after the widths: a wrapping text's preferred height depends on its width).
    {
        const float size = r.height;
        const float inner = size - padding.vertical();
        for (RectTransform* c : kids) {
            const Sizes s = ChildSizes(c, Axis::Vertical);
            const bool control = childControlHeight;
            // With inner 80, minimum 20 and preferred 50, the height is 50, or 80 if the child is
            // flexible. A minimum of 90 wins over both and overflows. The inner std::max keeps the
            // upper bound from dropping below the lower, which std::clamp does not allow.
            const float h = control ? std::clamp(inner, s.min, std::max(s.min, s.flexible > 0 ? size : s.preferred)) : s.preferred;
            SetChildAlongAxis(c, Axis::Vertical, StartOffset(Axis::Vertical, h, size), h);
        }
    }
}

}  // namespace engine::ui
