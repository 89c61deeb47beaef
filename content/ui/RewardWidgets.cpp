/*
 * Assembles the small widgets of the reward screens from the general UI helpers. Each function
 * adds children and components under the transform it is given, sets them up and, except for the
 * backdrop, returns the main one so that the caller can go on adjusting it. Nothing is remembered
 * between calls, so a widget can be built as often as needed.
 */
#include "content/ui/RewardWidgets.h"

#include "content/ui/UIBuild.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/CurrencyCounter.h"
#include "game/ui/PushButton.h"
#include "game/ui/UIParticleEffect.h"

namespace Quillo::Content::RewardWidgets {

using namespace UIBuild;
using engine::ui::RectTransform;

UI::UIParticleEffect* AddParticles(RectTransform* parent, const std::string& name, glm::vec2 pos, const Burst& burst) {
    RectTransform* rt = Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {10, 10});
    auto* ps = rt->gameObject()->AddComponent<UI::UIParticleEffect>();
    ps->m_sprite = burst.sprite;
    ps->m_count = burst.count;
    // An empty colour list leaves the effect's own colours in place. The other settings are copied
    // as they are, so a default Burst still sets its count, speed, size and gravity.
    if (!burst.colors.empty()) ps->m_colors = burst.colors;
    ps->m_speed = burst.speed;
    ps->m_size = burst.size;
    ps->m_gravity = burst.gravity;
    ps->m_spreadDegrees = burst.spread;
    ps->m_looping = burst.looping;
    return ps;
}

CurrencyCounter* AddCoinCounter(RectTransform* rt, float fontSize, float iconSize) {
    auto* counter = rt->gameObject()->AddComponent<CurrencyCounter>();
    // Offsets follow the two sizes. With font 100 and icon 120 the coin's centre is at -130 and
    // its right edge at -70, while the amount starts at -130 + 72 = -58, a gap of 12.
    RectTransform* icon = Rect("Coin", rt, {0.5f, 0.5f}, {0.5f, 0.5f}, {-fontSize * 1.3f, 0}, {iconSize, iconSize});
    AddImage(icon, "coin", kGold)->SetRaycastTarget(false);
    engine::ui::Text* amount =
        AddText(Rect("Amount", rt, {0.5f, 0.5f}, {0.0f, 0.5f}, {-fontSize * 1.3f + iconSize * 0.6f, 0}, {fontSize * 5, fontSize * 1.3f}),
                "0", fontSize, kWhite);
    amount->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    counter->m_counterTextArray.emplace_back(amount);
    counter->m_iconRect = icon;
    counter->m_rectTransformParent = rt;
    // The group sits on `rt`, above both coin and amount, so a fade takes them together.
    counter->m_canvasGroup = rt->gameObject()->AddComponent<engine::ui::CanvasGroup>();
    counter->m_useFade = true;
    counter->m_hiddenOffset = {0, -60};
    return counter;
}

UI::PushButton* AddTickBox(RectTransform* rt, const std::string& caption, engine::GameObject** tick) {
    // `rt` itself becomes the button, with an invisible image, so a touch on the caption counts as
    // well as one on the box. Box and tick ignore raycasts so as not to take the touch from it.
    UI::PushButton* button = AddButton(rt, {0, 0, 0, 0}, "", 0);
    RectTransform* box = Rect("Box", button->m_animationTransform.get(), {0, 0.5f}, {0, 0.5f}, {0, 0}, {96, 96});
    AddImage(box, "rounded_rect", {1, 1, 1, 0.9f}, true)->SetRaycastTarget(false);
    RectTransform* mark = Rect("Tick", box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 80});
    AddImage(mark, "tick", kGreen)->SetRaycastTarget(false);
    // `tick` may be null when the caller has no use for the mark. The mark is left as created, so
    // the caller sets its first state.
    if (tick) *tick = mark->gameObject();
    engine::ui::Text* label =
        AddText(Rect("Caption", button->m_animationTransform.get(), {0, 0.5f}, {0, 0.5f}, {120, 0}, {420, 90}), caption, 54, kWhite);
    label->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    return button;
}

void AddBackdrop(RectTransform* root, const engine::Color& color, const engine::Color& light, float lightY) {
    AddImage(FullScreen("Backdrop", root), nullptr, color);
    // Added after the backdrop, which would otherwise hide it; the screen's own content has to
    // follow both. The light lets touches through.
    AddImage(Rect("Light", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, lightY}, {1300, 1300}), "circle", light)->SetRaycastTarget(false);
}

UI::PushButton* AddNoThanks(RectTransform* parent, glm::vec2 anchor, glm::vec2 pos) {
    UI::PushButton* button = AddButton(Rect("NoThanksBtn", parent, anchor, {0.5f, 0.5f}, pos, {520, 110}), {0, 0, 0, 0}, "No thanks", 58);
    // front() relies on AddButton having made a text from the caption, so the caption must not
    // become empty.
    button->m_texts.front()->SetColor({1, 1, 1, 0.75f});
    return button;
}

engine::ui::Text* AddCaption(UI::PushButton* button, const std::string& caption, float fontSize, glm::vec2 pos) {
    RectTransform* parent = button->m_animationTransform.get();
    // The width comes from the button's sizeDelta, so the button needs a fixed size and not
    // stretched anchors.
    const float width = RectTransform::Of(button->gameObject())->sizeDelta().x;
    return AddText(Rect("Caption", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {width, fontSize * 1.3f}), caption,
                   fontSize, kWhite);
}

}  // namespace Quillo::Content::RewardWidgets
