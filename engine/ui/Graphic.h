#pragma once
// Base of everything a canvas draws, and the only thing the pointer can hit. A plain Graphic draws
// its rectangle in its colour (an invisible one, colour alpha 0, still catches the pointer: touch
// areas are made that way).
//
// Final colour of a vertex = its own colour (the graphic's colour, or a rich-text colour) x tint
// (set by Selectable transitions and toggles) x the alpha of the canvas groups above. Fully
// transparent graphics are left out of the draw list but stay raycast targets.
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UITypes.h"

namespace engine::ui {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    const Color& color() const { return m_color; }
    void SetColor(const Color& c);
    bool raycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool v) { m_raycastTarget = v; }
    const Color& tint() const { return m_tint; }
    void SetTint(const Color& c) { m_tint = c; }

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // True when the screen point hits this graphic (its rectangle by default). Transforms must be
    // up to date (the event system updates the canvases before it casts).
    virtual bool Raycast(glm::vec2 screenPoint) const;

    // The geometry in local rectangle space, rebuilt when marked dirty or when the rectangle changed.
    const UIDrawList& GetMesh();
    const UIDrawList& GetMesh(const Rect& rect);  // when the caller knows the rectangle
    void SetVerticesDirty() { m_dirty = true; }
    // Adds the mesh to a canvas list, placed by the world matrix. The canvas walk has already checked
    // that the graphic is active and enabled.
    void AppendTo(UIDrawList& out, float groupAlpha, const Rect& rect);

protected:
    virtual void PopulateMesh(UIDrawList& mesh, const Rect& rect);
    // A quad covering `r` with a sprite-space uv rectangle, in the graphic's colour.
    static void AddRectQuad(UIDrawList& mesh, const Rect& r, const Rect& uv, const Color& c);

private:
    Color m_color{1.0f};
    Color m_tint{1.0f};
    bool m_raycastTarget = true;
    bool m_dirty = true;
    Rect m_meshRect;
    UIDrawList m_mesh;
    mutable Ref<RectTransform> m_rect;
};

}  // namespace engine::ui
