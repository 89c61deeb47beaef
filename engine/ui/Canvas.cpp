/*
 * Sizes and places a root canvas to match the screen, and walks its tree of rectangles to draw it
 * and to find what lies under a point. Refresh settles the scale first, since the root rectangle
 * and the Transform both derive from it. DrawNode and HitNode pass the group state down by value,
 * so a subtree never affects its siblings. They run in opposite orders, so what is drawn last is
 * hit first.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

void Canvas::SetScaleFactor(float factor) {
    // Zero, a negative value or NaN keeps the previous factor.
    m_manualScale = factor > 0 ? factor : m_manualScale;
    Refresh();
}

bool Canvas::isRootCanvas() const {
    const Transform* p = transform()->parent();
    return !p || !p->gameObject()->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* p = transform()->parent(); p; p = p->parent()) {
        // The loop goes on after a match, so the outermost canvas wins.
        if (auto* c = p->gameObject()->GetComponent<Canvas>()) root = c;
    }
    return root;
}

void Canvas::OnEnable() {
    UISystem::Get().RegisterCanvas(this);
    Refresh();
}

void Canvas::OnDisable() { UISystem::Get().UnregisterCanvas(this); }

void Canvas::Refresh() {
    // Only the root follows the screen; a nested canvas keeps its own size and Transform.
    if (!gameObject() || !isRootCanvas()) return;
    const UISystem& ui = UISystem::Get();
    const glm::vec2 screen = ui.screenSize();
    float s = m_manualScale;
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) s = scaler->ComputeScaleFactor(screen, ui.displayScale());
    // Written as a negated test so that NaN fails it too. A factor of 0, as an empty screen can
    // give, would divide by zero below.
    if (!(s > 1e-6f) || !std::isfinite(s)) s = 1.0f;
    m_appliedScale = s;
    // At factor 2 a 1080 x 1920 screen gives a canvas of 540 x 960 units.
    m_size = screen / s;
    RectTransform::Of(gameObject())->SetDriven(m_size);

    // World space below the canvas is screen pixels: the centre of the screen, scaled by the factor.
    Transform* t = transform();
    const glm::vec3 pos(screen * 0.5f, 0.0f);
    // Only x and y are driven; z keeps whatever was set. The writes here and below are skipped
    // when nothing changed.
    if (glm::vec2(t->position()) != glm::vec2(pos)) t->SetPosition(glm::vec3(pos.x, pos.y, t->position().z));
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product; 1 means no rotation.
    if (std::abs(std::abs(glm::dot(t->rotation(), glm::quat(1, 0, 0, 0))) - 1.0f) > 1e-6f) t->SetRotation(glm::quat(1, 0, 0, 0));
    const glm::vec3 parentScale = t->parent() ? t->parent()->lossyScale() : glm::vec3(1.0f);
    // Divides out the parent's scale: a factor of 2 under a parent scaled by 4 needs a local scale
    // of 0.5.
    const glm::vec3 want(s / parentScale.x, s / parentScale.y, 1.0f / parentScale.z);
    if (t->localScale() != want) t->SetLocalScale(want);
}

namespace {

CanvasGroupState GroupsOn(const RectTransform::Parts& parts, CanvasGroupState s) {
    for (const CanvasGroup* g : parts.groups) {
        if (g->enabled() && !g->destroyed()) s = s.Under(*g);
    }
    return s;
}

void DrawNode(Transform* t, glm::vec2 parentSize, CanvasGroupState groups, UIDrawList& out) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf()) return;
    const RectTransform* rt = go->GetComponent<RectTransform>();
    if (!rt) return;  // only rectangles take part in the UI
    const RectTransform::Parts& parts = rt->parts();
    groups = GroupsOn(parts, groups);
    const Rect rect = rt->RectInParent(parentSize);
    for (Graphic* g : parts.graphics) {
        if (g->enabled() && !g->destroyed()) g->AppendTo(out, groups.alpha, rect);
    }
    // This node's rectangle becomes the parent size its children are laid out in.
    for (Transform* child : t->children()) DrawNode(child, rect.size(), groups, out);
}

// Children first, last sibling first: the reverse of the draw order.
template <typename Visit>
bool HitNode(Transform* t, CanvasGroupState groups, glm::vec2 p, Visit&& visit) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf()) return false;
    const RectTransform* rt = go->GetComponent<RectTransform>();
    if (!rt) return false;
    const RectTransform::Parts& parts = rt->parts();
    groups = GroupsOn(parts, groups);
    const auto& kids = t->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (HitNode(*it, groups, p, visit)) return true;
    }
    // Checked only after the children, because a group below with ignoreParentGroups can turn
    // blocking on again for its own subtree.
    if (!groups.blocksRaycasts) return false;
    for (auto it = parts.graphics.rbegin(); it != parts.graphics.rend(); ++it) {
        Graphic* g = *it;
        // A visitor that returns true ends the whole walk; one that returns false lets it collect
        // further hits.
        if (g->enabled() && !g->destroyed() && g->raycastTarget() && g->Raycast(p) && visit(g)) return true;
    }
    return false;
}

}  // namespace

void Canvas::BuildDrawList(UIDrawList& out) {
    out.Clear();
    out.sortingOrder = m_sortingOrder;
    out.canvasName = gameObject()->name();
    out.screenSize = UISystem::Get().screenSize();
    // An inactive canvas still yields a labelled list, but an empty one.
    if (!isActiveAndEnabled()) return;
    DrawNode(transform(), glm::vec2(0.0f), CanvasGroupState{}, out);
}

Graphic* Canvas::RaycastTopmost(glm::vec2 p) {
    Graphic* hit = nullptr;
    if (!isActiveAndEnabled()) return nullptr;
    HitNode(transform(), CanvasGroupState{}, p, [&](Graphic* g) {
        hit = g;
        return true;
    });
    return hit;
}

void Canvas::RaycastAll(glm::vec2 p, std::vector<Graphic*>& out) {
    if (!isActiveAndEnabled()) return;
    HitNode(transform(), CanvasGroupState{}, p, [&](Graphic* g) {
        out.push_back(g);
        return false;
    });
}

}  // namespace engine::ui
