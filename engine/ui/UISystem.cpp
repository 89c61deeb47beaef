/*
 * Keeps the list of canvases and turns the active root ones into draw lists. Canvases enter and
 * leave through the register calls, and RootCanvases filters and sorts them afresh for each
 * caller. A frame's update refreshes each root and walks its tree; building the lists runs that
 * update first, then lets each canvas fill its own list before overlaps are cut.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIOcclusion.h"

namespace engine::ui {

UISystem& UISystem::Get() { return World::Get().GetOrAddSystem<UISystem>(); }

void UISystem::SetScreenSize(glm::vec2 pixels, float displayScale) {
    pixels = glm::max(pixels, glm::vec2(1.0f));
    displayScale = displayScale > 0 ? displayScale : 1.0f;
    if (pixels == m_screen && displayScale == m_displayScale) return;
    m_screen = pixels;
    m_displayScale = displayScale;
    // Both members are set before this loop, so a Refresh that asks for the screen gets the new
    // size, and listeners run after the canvases are refreshed.
    for (Canvas* c : RootCanvases()) c->Refresh();
    screenResized.Raise(m_screen);
}

// A canvas already listed keeps its place; one that left and comes back gets a higher number and
// so sorts after its equals.
void UISystem::RegisterCanvas(Canvas* canvas) {
    for (auto& e : m_canvases) {
        if (e.canvas.get() == canvas) return;
    }
    m_canvases.push_back({Ref<Canvas>(canvas), m_nextOrder++});
}

void UISystem::UnregisterCanvas(Canvas* canvas) {
    // Entries whose canvas is gone are dropped here too.
    std::erase_if(m_canvases, [&](const Entry& e) { return !e.canvas || e.canvas.get() == canvas; });
}

std::vector<Canvas*> UISystem::RootCanvases() const {
    std::vector<const Entry*> live;
    for (auto& e : m_canvases) {
        if (e.canvas && e.canvas->isActiveAndEnabled() && e.canvas->isRootCanvas()) live.push_back(&e);
    }
    std::stable_sort(live.begin(), live.end(), [](const Entry* a, const Entry* b) {
        if (a->canvas->sortingOrder() != b->canvas->sortingOrder()) return a->canvas->sortingOrder() < b->canvas->sortingOrder();
        return a->order < b->order;
    });
    std::vector<Canvas*> out;
    out.reserve(live.size());
    for (const Entry* e : live) out.push_back(e->canvas.get());
    return out;
}

namespace {
// Top-down, so each rectangle is settled before its layout group places the children.
void UpdateNode(Transform* t, const RectTransform* parent, glm::vec2 parentSize) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf()) return;
    RectTransform* rt = go->GetComponent<RectTransform>();
    glm::vec2 size(0.0f);
    if (rt) {
        rt->ApplyInParent(parent, parentSize);
        size = rt->RectInParent(parent ? parentSize : glm::vec2(0.0f)).size();
        const RectTransform::Parts& parts = rt->parts();
        if (parts.controller && parts.controllerComponent->enabled()) parts.controller->ApplyLayout();
    }
    for (Transform* child : t->children()) UpdateNode(child, rt, size);
}
}  // namespace

void UISystem::UpdateCanvases() {
    for (Canvas* c : RootCanvases()) {
        c->Refresh();
        UpdateNode(c->transform(), nullptr, glm::vec2(0.0f));
    }
}

const std::vector<UIDrawList>& UISystem::BuildDrawLists() {
    UpdateCanvases();
    const std::vector<Canvas*> canvases = RootCanvases();
    // Kept lists still hold the last frame's content when passed to BuildDrawList.
    m_lists.resize(canvases.size());  // keeps the buffers' capacity from frame to frame
    for (std::size_t i = 0; i < canvases.size(); ++i) canvases[i]->BuildDrawList(m_lists[i]);
    CutHiddenRectangles(m_lists);
    MergeStackedRectangles(m_lists);
    return m_lists;
}

}  // namespace engine::ui
