/*
 * Keeps a mesh in local space for each graphic and adds it to the canvas's draw list on request. A
 * colour or rectangle change makes the next GetMesh call PopulateMesh again, while tint, group
 * alpha and the world matrix are applied only in AppendTo, so fading or moving a graphic reuses
 * its mesh.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/SpriteLibrary.h"

namespace engine::ui {

void Graphic::SetColor(const Color& c) {
    if (c == m_color) return;
    m_color = c;
    m_dirty = true;
}

RectTransform* Graphic::rectTransform() const {
    // Looked up on first use, then kept in the mutable m_rect.
    if (!m_rect) m_rect = RectTransform::Of(gameObject());
    return m_rect.get();
}

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

bool Graphic::Raycast(glm::vec2 p) const {
    glm::vec2 local;
    const RectTransform* rt = rectTransform();
    return RectTransformUtility::ScreenToLocalNoRefresh(rt, p, local) && rt->rect().Contains(local);
}

const UIDrawList& Graphic::GetMesh() { return GetMesh(rectTransform()->rect()); }

const UIDrawList& Graphic::GetMesh(const Rect& r) {
    // The rectangle is compared here, so a resize needs no call to SetVerticesDirty.
    if (m_dirty || !(r == m_meshRect)) {
        m_mesh.Clear();
        PopulateMesh(m_mesh, r);
        m_meshRect = r;
        m_dirty = false;
    }
    return m_mesh;
}

void Graphic::AppendTo(UIDrawList& out, float groupAlpha, const Rect& rect) {
    Color t = m_tint;
    // Tint alpha 0.5 under group alpha 0.5 gives 0.25. At 0 it returns before any mesh is built.
    t.a *= groupAlpha;
    if (t.a <= 0.0f) return;
    const UIDrawList& mesh = GetMesh(rect);
    if (mesh.indices.empty()) return;
    // Vertices can differ in alpha, so one visible vertex is enough to keep the mesh.
    bool anyVisible = false;
    for (const UIVertex& v : mesh.vertices) {
        if (v.color.a > 0.0f) {
            anyVisible = true;
            break;
        }
    }
    if (!anyVisible) return;
    out.Append(mesh, transform()->localToWorldMatrix(), t);
}

void Graphic::AddRectQuad(UIDrawList& mesh, const Rect& r, const Rect& uv, const Color& c) {
    // Corners run bottom-left, top-left, top-right, bottom-right, each with the matching uv
    // corner.
    mesh.AddQuad(UIVertex{{r.xMin(), r.yMin()}, {uv.xMin(), uv.yMin()}, c}, UIVertex{{r.xMin(), r.yMax()}, {uv.xMin(), uv.yMax()}, c},
                 UIVertex{{r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, c}, UIVertex{{r.xMax(), r.yMin()}, {uv.xMax(), uv.yMin()}, c});
}

void Graphic::PopulateMesh(UIDrawList& mesh, const Rect& rect) {
    // A plain rectangle: no texture, so the renderer fills it without sampling one.
    mesh.SetTexture(kNoTexture, UITextureFormat::RGBA8, m_color.a >= 1.0f);
    AddRectQuad(mesh, rect, SpriteLibrary::Instance().white()->uv, m_color);
}

}  // namespace engine::ui
