#pragma once
// A texture from UITextureRegistry drawn in a rectangle, showing the `uvRect` part of it (GL style:
// the quad's bottom edge samples uvRect.y). Used for render-to-image previews.
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine::ui {

class RawImage : public Graphic, public ILayoutElement {
public:
    UITextureId texture() const { return m_texture; }
    void SetTexture(UITextureId id);
    const Rect& uvRect() const { return m_uvRect; }
    void SetUvRect(const Rect& r);

    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float minHeight() const override { return 0; }
    float preferredHeight() const override;

protected:
    void PopulateMesh(UIDrawList& mesh, const Rect& rect) override;

private:
    UITextureId m_texture = kNoTexture;
    Rect m_uvRect{0, 0, 1, 1};
};

}  // namespace engine::ui
