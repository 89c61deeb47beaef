/*
 * Turns anchors, pivot, anchoredPosition and sizeDelta into a local rectangle and a Transform
 * position. Setters first take in any move made directly on the Transform, then change their
 * fields and call Apply, which writes the new localPosition. Sizes are not stored but computed up
 * the parent chain on request, while positions must be refreshed with ApplyChain before
 * world-space results are read. Parent and component lookups are cached behind const methods
 * through mutable fields.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine::ui {

RectTransform* RectTransform::Of(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = go->GetComponent<RectTransform>()) return rt;
    return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
    return Of(GameObject::Create(std::move(name), parent));
}

RectTransform* RectTransform::Create(std::string name, RectTransform* parent) {
    return Create(std::move(name), parent ? parent->transform() : nullptr);
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    if (!p) return nullptr;
    // The cached parent is looked up again after reparenting or when the reference is empty, so a
    // parent without a RectTransform is searched at each call.
    if (p != m_parentKey || !m_parentRect) {
        m_parentKey = p;
        m_parentRect = p->gameObject()->GetComponent<RectTransform>();
    }
    return m_parentRect.get();
}

Canvas* RectTransform::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

glm::vec2 RectTransform::parentSize() const {
    const RectTransform* p = parentRect();
    return p ? p->rect().size() : glm::vec2(0.0f);
}

// Recurses through parentSize to the topmost rectangle, so the cost grows with depth; tree walks
// use RectInParent with a known size instead.
Rect RectTransform::rect() const { return RectInParent(parentSize()); }

void RectTransform::AdoptExternalMove() const {
    if (m_driven || !m_hasWritten) return;
    const glm::vec2 now(transform()->localPosition());
    if (now != m_written) {
        m_anchoredPosition += now - m_written;
        m_written = now;
    }
}

// Finds the pivot's place between the anchors, measured from the parent's pivot. With a 200 by 100
// parent pivoted at its centre, both anchors at (1, 1) lie at (100, 50), and an anchoredPosition
// of (-10, -10) gives (90, 40).
glm::vec2 RectTransform::ComputeLocalPosition(const RectTransform* p, glm::vec2 ps) const {
    const glm::vec2 parentMin = p ? -p->m_pivot * ps : glm::vec2(0.0f);
    const glm::vec2 aMin = parentMin + m_anchorMin * ps;
    const glm::vec2 aMax = parentMin + m_anchorMax * ps;
    return aMin + (aMax - aMin) * m_pivot + m_anchoredPosition;
}

Rect RectTransform::RectInParent(glm::vec2 parentSize) const {
    // sizeDelta is added to the anchor span: a parent width of 200, anchors 0 to 1 and a sizeDelta
    // of -20 give 180, and a pivot of 0.5 puts the left edge at -90.
    const glm::vec2 size = parentSize * (m_anchorMax - m_anchorMin) + m_sizeDelta;
    return Rect{-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

void RectTransform::ApplyInParent(const RectTransform* parent, glm::vec2 parentSize) {
    if (m_driven) {
        // Met inside another canvas's tree: a former root canvas now nested, laid out like the rest.
        if (!parent) return;
        m_driven = false;
        // Forgetting the last write keeps AdoptExternalMove from counting the position held while
        // driven as an outside move.
        m_hasWritten = false;
    }
    AdoptExternalMove();
    const glm::vec2 want = ComputeLocalPosition(parent, parent ? parentSize : glm::vec2(0.0f));
    const glm::vec3 cur = transform()->localPosition();
    // Writes only on a real change and keeps z, which this class does not own.
    if (cur.x != want.x || cur.y != want.y) transform()->SetLocalPosition(glm::vec3(want, cur.z));
    m_written = want;
    m_hasWritten = true;
}

void RectTransform::Apply() {
    if (m_driven) return;
    const RectTransform* p = parentRect();
    ApplyInParent(p, p ? p->rect().size() : glm::vec2(0.0f));
}

const RectTransform::Parts& RectTransform::parts() const {
    const auto& comps = gameObject()->components();
    // The cache holds while the component count and last component match and every remembered
    // reference still resolves. The count starts at the largest value, so the first call builds
    // the lists.
    bool valid = comps.size() == m_partsCount && (comps.empty() || comps.back().get() == m_partsBack);
    for (std::size_t i = 0; valid && i < m_partRefs.size(); ++i) valid = static_cast<bool>(m_partRefs[i]);
    if (valid) return m_parts;
    m_parts = Parts{};
    m_partRefs.clear();
    for (auto& c : comps) {
        bool used = false;
        if (auto* g = dynamic_cast<Graphic*>(c.get())) {
            m_parts.graphics.push_back(g);
            used = true;
        }
        if (auto* cg = dynamic_cast<CanvasGroup*>(c.get())) {
            m_parts.groups.push_back(cg);
            used = true;
        }
        if (auto* lc = dynamic_cast<ILayoutController*>(c.get())) {
            // With several layout controllers on one object, the last in component order is kept.
            m_parts.controller = lc;
            m_parts.controllerComponent = c.get();
            used = true;
        }
        if (auto* le = dynamic_cast<const ILayoutElement*>(c.get())) {
            m_parts.layoutElements.emplace_back(c.get(), le);
            used = true;
        }
        if (auto* lo = dynamic_cast<const LayoutElement*>(c.get())) m_parts.layoutOverrides.push_back(lo);
        if (used) m_partRefs.emplace_back(c.get());
    }
    m_partsCount = comps.size();
    m_partsBack = comps.empty() ? nullptr : comps.back().get();
    return m_parts;
}

void RectTransform::ApplyChain() {
    std::vector<RectTransform*> chain;
    // The walk ends at the first parent object without a RectTransform; that object and those
    // above it are not refreshed.
    for (RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Apply();
}

void RectTransform::Changed() { Apply(); }

glm::vec2 RectTransform::anchoredPosition() const {
    AdoptExternalMove();
    return m_anchoredPosition;
}

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition() - m_sizeDelta * m_pivot; }
glm::vec2 RectTransform::offsetMax() const { return anchoredPosition() + m_sizeDelta * (glm::vec2(1.0f) - m_pivot); }

void RectTransform::SetAnchorMin(glm::vec2 v) {
    AdoptExternalMove();
    m_anchorMin = v;
    Changed();
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    AdoptExternalMove();
    m_anchorMax = v;
    Changed();
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    AdoptExternalMove();
    m_anchorMin = min;
    m_anchorMax = max;
    Changed();
}
void RectTransform::SetPivot(glm::vec2 v) {
    AdoptExternalMove();
    m_pivot = v;
    Changed();
}
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    // A pending outside move has to be absorbed before v replaces the old value; left to Apply, it
    // would be added on top of v.
    AdoptExternalMove();
    m_anchoredPosition = v;
    Changed();
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
    AdoptExternalMove();
    m_sizeDelta = v;
    Changed();
}
void RectTransform::SetOffsetMin(glm::vec2 v) {
    AdoptExternalMove();
    // Moves the lower-left corner and keeps the upper-right one. With width 100, pivot 0.5 and
    // position 0, changing offsetMin.x from -50 to -30 gives d 20, width 80 and position 10, so
    // offsetMax.x stays 50.
    const glm::vec2 d = v - (m_anchoredPosition - m_sizeDelta * m_pivot);
    m_sizeDelta -= d;
    m_anchoredPosition += d * (glm::vec2(1.0f) - m_pivot);
    Changed();
}
void RectTransform::SetOffsetMax(glm::vec2 v) {
    AdoptExternalMove();
    // The mirror case: shifting the position by d times the pivot cancels the size change at the
    // lower-left corner.
    const glm::vec2 d = v - (m_anchoredPosition + m_sizeDelta * (glm::vec2(1.0f) - m_pivot));
    m_sizeDelta += d;
    m_anchoredPosition += d * m_pivot;
    Changed();
}
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    AdoptExternalMove();
    const int i = static_cast<int>(axis);
    // Takes the anchor span off the wanted size: 150 in a parent of 200 with anchors 0 to 1 stores
    // -50. The result is right for the parent's present size only, as later parent changes still
    // stretch it.
    m_sizeDelta[i] = size - parentSize()[i] * (m_anchorMax[i] - m_anchorMin[i]);
    Changed();
}
void RectTransform::Stretch(RectOffset inset) {
    AdoptExternalMove();
    m_anchorMin = glm::vec2(0.0f);
    m_anchorMax = glm::vec2(1.0f);
    // offsetMin = (left, bottom), offsetMax = (-right, -top)
    m_sizeDelta = glm::vec2(-inset.horizontal(), -inset.vertical());
    // Solves offsetMin for the position: an inset of 10 on each side with pivot 0.5 gives a
    // sizeDelta of -20 and a position of 0.
    m_anchoredPosition = glm::vec2(inset.left, inset.bottom) + m_sizeDelta * m_pivot;
    Changed();
}

void RectTransform::SetDriven(glm::vec2 size) {
    m_driven = true;
    // Coinciding anchors make the rectangle's size equal sizeDelta, whatever the parent. The
    // Transform is not written here, and Apply skips driven rectangles.
    m_anchorMin = m_anchorMax = glm::vec2(0.0f);
    m_pivot = glm::vec2(0.5f);
    m_anchoredPosition = glm::vec2(0.0f);
    m_sizeDelta = size;
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() {
    ApplyChain();
    const Rect r = rect();
    const Transform* t = transform();
    return {t->TransformPoint({r.xMin(), r.yMin(), 0.0f}), t->TransformPoint({r.xMin(), r.yMax(), 0.0f}),
            t->TransformPoint({r.xMax(), r.yMax(), 0.0f}), t->TransformPoint({r.xMax(), r.yMin(), 0.0f})};
}

Rect RectTransform::GetScreenRect() {
    const auto c = GetWorldCorners();
    glm::vec2 lo(c[0]), hi(c[0]);
    // Rotation or negative scale can put any corner at an extreme, so all four are compared.
    for (const glm::vec3& p : c) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return Rect::MinMax(lo, hi);
}

}  // namespace engine::ui
