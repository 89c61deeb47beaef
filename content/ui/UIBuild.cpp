/*
 * Provides the building blocks that the screen layouts are assembled from. Rect and FullScreen
 * create the objects; the other functions add components to them and set the defaults the screens
 * share. Each returns the piece it made, so the caller can adjust it further or store it in a
 * panel's field.
 */
#include "content/ui/UIBuild.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/MoveAndFadeRectTransform.h"
#include "game/ui/PushButton.h"

namespace Quillo::Content::UIBuild {

using engine::Color;
using engine::ui::CanvasGroup;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAnchor;

RectTransform* Rect(const std::string& name, RectTransform* parent, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 pos,
                    glm::vec2 size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    // Both anchors are the same point, so the rectangle does not stretch with its parent and the
    // size delta is its actual size.
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

RectTransform* FullScreen(const std::string& name, RectTransform* parent) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->Stretch();
    return rt;
}

RectTransform* Veil(const std::string& name, RectTransform* parent, float alpha) {
    RectTransform* root = FullScreen(name, parent);
    AddImage(root, nullptr, {0.0f, 0.0f, 0.0f, alpha});
    return root;
}

// A null sprite leaves a plain coloured rectangle. Touch handling is left at the component's
// default, so a decoration placed over a button needs SetRaycastTarget(false) from its caller,
// while Veil relies on keeping it.
Image* AddImage(RectTransform* rt, const char* sprite, const Color& color, bool sliced) {
    auto* img = rt->gameObject()->AddComponent<Image>();
    if (sprite) img->SetSprite(sprite);
    if (sliced) img->SetType(engine::ui::ImageType::Sliced);
    img->SetColor(color);
    return img;
}

Text* AddText(RectTransform* rt, const std::string& text, float size, const Color& color, bool bold) {
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(TextAnchor::MiddleCenter);
    // Text may run past its rectangle instead of wrapping or being cut, so a rectangle that is too
    // small shows as overlap.
    t->SetHorizontalOverflow(engine::ui::HorizontalWrapMode::Overflow);
    t->SetVerticalOverflow(engine::ui::VerticalWrapMode::Overflow);
    if (bold) t->SetFontStyle(engine::ui::FontStyle::Bold);
    t->SetRaycastTarget(false);
    return t;
}

UI::PushButton* AddButton(RectTransform* rt, const Color& plate, const std::string& label, float fontSize) {
    auto* hit = rt->gameObject()->AddComponent<engine::ui::Graphic>();
    hit->SetColor({0, 0, 0, 0});
    RectTransform* visual = FullScreen("Visual", rt);
    Image* plateImg = AddImage(visual, "rounded_rect", plate, true);
    plateImg->SetRaycastTarget(false);
    auto* button = rt->gameObject()->AddComponent<UI::PushButton>();
    button->SetTargetGraphic(plateImg);
    button->m_animationTransform = visual;
    button->m_bounceOnClick = true;
    // With an empty label no text is created, fontSize is unused and m_texts stays empty. Callers
    // then add their own content under m_animationTransform, so that it moves with the plate.
    if (!label.empty()) button->m_texts.emplace_back(AddText(FullScreen("Label", visual), label, fontSize, kWhite));
    return button;
}

Image* AddIcon(RectTransform* parent, const std::string& name, const char* sprite, glm::vec2 anchor, glm::vec2 pos,
               float size, const Color& color) {
    Image* img = AddImage(Rect(name, parent, anchor, {0.5f, 0.5f}, pos, {size, size}), sprite, color);
    img->SetRaycastTarget(false);
    img->SetPreserveAspect(true);
    return img;
}

MoveAndFadeRectTransform* AddBlock(RectTransform* rt, glm::vec2 hideOffset) {
    auto* block = rt->gameObject()->AddComponent<MoveAndFadeRectTransform>();
    // The group is added here, so call this once per object. With an offset of {0, 0} the block
    // stays in place and is left with the fade.
    block->m_canvasGroup = rt->gameObject()->AddComponent<CanvasGroup>();
    block->m_rectTfm = rt;
    block->m_HideOffset = hideOffset;
    block->m_duration = 0.4f;
    return block;
}

engine::GameObject* AddBlocker(RectTransform* parent) {
    RectTransform* rt = FullScreen("BlockClick", parent);
    rt->gameObject()->AddComponent<engine::ui::Graphic>()->SetColor({0, 0, 0, 0});
    rt->gameObject()->SetActive(false);
    return rt->gameObject();
}

}  // namespace Quillo::Content::UIBuild
