#pragma once
// A text label. Defaults: font size 14, upper-left, wrapping on, vertical overflow shown, line
// spacing 1, rich text on (<b> and <color=#RRGGBB[AA]>), white. Best fit is not offered: sizes are
// chosen by the layout author. Measuring (preferred width and height, line count) needs no GPU.
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

class Font;

class Text : public Graphic, public ILayoutElement {
public:
    const std::string& text() const { return m_text; }
    void SetText(std::string_view text);
    Font* font() const { return m_settings.font; }  // null: the default font
    void SetFont(Font* f);
    float fontSize() const { return m_settings.fontSize; }
    void SetFontSize(float size);
    FontStyle fontStyle() const { return m_settings.fontStyle; }
    void SetFontStyle(FontStyle s);
    TextAnchor alignment() const { return m_settings.alignment; }
    void SetAlignment(TextAnchor a);
    HorizontalWrapMode horizontalOverflow() const { return m_settings.horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return m_settings.verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode m);
    float lineSpacing() const { return m_settings.lineSpacing; }
    void SetLineSpacing(float s);
    bool supportRichText() const { return m_settings.richText; }
    void SetSupportRichText(bool v);

    // Width of the longest line without wrapping; height when wrapped at the current width.
    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }

    // The layout in the current rectangle (cached until the text, settings or rectangle change).
    const TextLayoutResult& layout();
    int lineCount() { return static_cast<int>(layout().lines.size()); }
    // x of a caret before visible character `index`, in the rectangle's local space.
    float CaretX(std::size_t index);

protected:
    void PopulateMesh(UIDrawList& mesh, const Rect& rect) override;

private:
    TextSettings Settings() const;
    void Changed();

    std::string m_text;
    TextSettings m_settings;
    TextLayoutResult m_layout;
    Rect m_layoutRect;
    bool m_layoutValid = false;
    mutable bool m_prefWidthValid = false;
    mutable float m_prefWidth = 0;
    mutable float m_prefHeightWidth = -1;
    mutable float m_prefHeight = 0;
};

}  // namespace engine::ui
