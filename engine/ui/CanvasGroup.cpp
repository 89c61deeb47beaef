/*
 * Combines the canvas groups above an object into one alpha and two flags, using the same Under
 * step as the canvas's tree walks.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void CanvasGroup::SetAlpha(float a) { m_alpha = Mathf::Clamp01(a); }

CanvasGroupState CanvasGroupState::Under(const CanvasGroup& g) const {
    // Whatever was gathered from above is dropped here.
    if (g.ignoreParentGroups()) return {g.alpha(), g.interactable(), g.blocksRaycasts()};
    // Two nested groups of alpha 0.5 give 0.25, and one false flag is enough to switch the whole
    // subtree off.
    return {alpha * g.alpha(), interactable && g.interactable(), blocksRaycasts && g.blocksRaycasts()};
}

CanvasGroupState CanvasGroup::Effective(const GameObject* go) {
    // Collect the groups from the object up to its root canvas, then combine from the top down.
    std::vector<const CanvasGroup*> groups;
    for (const GameObject* g = go; g;) {
        const RectTransform* rt = g->GetComponent<RectTransform>();
        bool stop = false;
        if (rt) {
            for (const CanvasGroup* cg : rt->parts().groups) {
                if (!cg->enabled() || cg->destroyed()) continue;
                groups.push_back(cg);
                stop = stop || cg->ignoreParentGroups();
            }
            // Tested after this object's groups were collected, so those on the root canvas itself
            // still count.
            stop = stop || rt->drivenByCanvas();
        }
        if (stop) break;
        const Transform* p = g->transform()->parent();
        g = p ? p->gameObject() : nullptr;
    }
    // With no groups found, or a null object, the result is opaque, interactable and blocking.
    CanvasGroupState s;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) s = s.Under(**it);
    return s;
}

}  // namespace engine::ui
