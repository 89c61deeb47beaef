#pragma once
// Fades and gates a whole subtree: alphas multiply down the tree, interactable and blocksRaycasts
// must hold for every group above; a group with ignoreParentGroups starts afresh. Disabled groups
// count as absent.
#include "engine/scene/Component.h"

namespace engine::ui {

struct CanvasGroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // This state under a group, the way the tree walk combines them.
    CanvasGroupState Under(const class CanvasGroup& g) const;
};

class CanvasGroup : public Component {
public:
    float alpha() const { return m_alpha; }
    void SetAlpha(float a);
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool v) { m_interactable = v; }
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool v) { m_blocksRaycasts = v; }
    bool ignoreParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool v) { m_ignoreParentGroups = v; }

    // The combined state of the groups on `go` and above it, up to its root canvas.
    static CanvasGroupState Effective(const GameObject* go);

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

}  // namespace engine::ui
