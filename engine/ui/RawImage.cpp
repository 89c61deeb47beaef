/*
 * Draws a chosen part of a registered texture as one quad and reports that part's pixel size as
 * its preferred size. The texture is looked up by id at each use, so an id that is not found gives
 * a preferred size of zero and a plain rectangle.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UITextureRegistry.h"

namespace engine::ui {

void RawImage::SetTexture(UITextureId id) {
    m_texture = id;
    SetVerticesDirty();
}

void RawImage::SetUvRect(const Rect& r) {
    m_uvRect = r;
    SetVerticesDirty();
}

float RawImage::preferredWidth() const {
    const UITextureImage* img = UITextureRegistry::Find(m_texture);
    // A 256 pixel wide texture with a uvRect width of 0.5 prefers 128.
    return img ? static_cast<float>(img->width) * m_uvRect.width : 0.0f;
}

float RawImage::preferredHeight() const {
    const UITextureImage* img = UITextureRegistry::Find(m_texture);
    return img ? static_cast<float>(img->height) * m_uvRect.height : 0.0f;
}

void RawImage::PopulateMesh(UIDrawList& mesh, const Rect& rect) {
    const UITextureImage* img = UITextureRegistry::Find(m_texture);
    if (!img) {
        // No texture: a plain rectangle in the colour, like a graphic without a sprite.
        Graphic::PopulateMesh(mesh, rect);
        return;
    }
    mesh.SetTexture(m_texture, img->format);
    AddRectQuad(mesh, rect, m_uvRect, color());
}

}  // namespace engine::ui
