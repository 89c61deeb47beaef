#pragma once
// A sprite drawn in a rectangle.
//   Simple: the whole sprite stretched over the rectangle (or fitted, with preserveAspect).
//   Sliced: 9-slice; the sprite's borders keep their size (border pixels / pixelsPerUnitMultiplier
//           canvas units) and shrink together when the rectangle is smaller than both borders.
//   Filled: a part of the sprite by fillAmount 0..1: Horizontal (origin Left/Right), Vertical (origin
//           Bottom/Top) or Radial360 (a sweep around the centre starting at origin Bottom/Right/Top/
//           Left, clockwise or not). The sweep angle is measured in the rectangle's normalised space,
//           so fillAmount 0.125 reaches a corner whatever the aspect ratio.
// Without a sprite it draws the library's white square.
#include <cstddef>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// The side a fill starts from: Horizontal Left or Right (others read as Left), Vertical Bottom or Top
// (others read as Bottom), Radial360 any.
enum class FillOrigin { Bottom, Right, Top, Left };

class Image : public Graphic, public ILayoutElement {
public:
    const SpritePtr& sprite() const { return m_sprite; }
    void SetSprite(SpritePtr s);
    // By SpriteLibrary name; an unknown name logs an error and clears the sprite.
    void SetSprite(std::string_view libraryName);
    void SetSprite(std::nullptr_t) { SetSprite(SpritePtr{}); }
    ImageType type() const { return m_type; }
    void SetType(ImageType t);
    FillMethod fillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod m);
    FillOrigin fillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(FillOrigin o);
    bool fillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool v);
    float fillAmount() const { return m_fillAmount; }
    void SetFillAmount(float v);
    bool fillCenter() const { return m_fillCenter; }
    void SetFillCenter(bool v);
    bool preserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool v);
    float pixelsPerUnitMultiplier() const { return m_pixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float v);
    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    // Layout: the sprite's size (Simple, Filled) or its borders (Sliced) as preferred size.
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float minHeight() const override { return 0; }
    float preferredHeight() const override;

protected:
    void PopulateMesh(UIDrawList& mesh, const Rect& rect) override;

private:
    const Sprite& activeSprite() const;
    void BuildSimple(UIDrawList& mesh, Rect rect, const Sprite& s) const;
    void BuildSliced(UIDrawList& mesh, const Rect& rect, const Sprite& s) const;
    // A rectangle of one coverage in `color`, untextured: opaque where the result's alpha is 1,
    // left out where it is 0.
    static void AddPlain(UIDrawList& mesh, const Rect& rect, Color color, float coverage);
    void BuildFilled(UIDrawList& mesh, const Rect& rect, const Sprite& s) const;

    SpritePtr m_sprite;
    ImageType m_type = ImageType::Simple;
    FillMethod m_fillMethod = FillMethod::Radial360;
    FillOrigin m_fillOrigin = FillOrigin::Top;
    bool m_fillClockwise = true;
    float m_fillAmount = 1.0f;
    bool m_fillCenter = true;
    bool m_preserveAspect = false;
    float m_pixelsPerUnitMultiplier = 1.0f;
};

}  // namespace engine::ui
