/*
 * Builds tweens for UI positions, sizes, colours and opacity on top of the generic Tweens::To.
 * Each function wraps its target in a Ref, captures it by value in a getter and a setter, and tags
 * the tween with the target through SetTarget. The caller gets the tween back and can go on
 * configuring it. A null target yields a default Tween and starts nothing.
 */
#include "game/helpers/UITweens.h"

#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Quillo::UI::UITweens {

using engine::Ref;

// The setters re-check the target: a tween may outlive its target by one update.
engine::Tween DOAnchorPos(engine::ui::RectTransform* rect, glm::vec2 to, float duration) {
    if (!rect) return {};
    Ref<engine::ui::RectTransform> r(rect);
    // The getter needs a fallback as well: with the target gone it reports zero instead of
    // dereferencing it.
    return engine::Tweens::To([r] { return r ? r->anchoredPosition() : glm::vec2(0.0f); },
                              [r](glm::vec2 v) {
                                  if (r) r->SetAnchoredPosition(v);
                              },
                              to, duration)
        .SetTarget(rect);
}

engine::Tween DOAnchorPosX(engine::ui::RectTransform* rect, float to, float duration) {
    if (!rect) return {};
    Ref<engine::ui::RectTransform> r(rect);
    return engine::Tweens::To([r] { return r ? r->anchoredPosition().x : 0.0f; },
                              [r](float x) {
                                  // Y is read again at each update, not captured at the start, so
                                  // an X tween and a Y tween can run together on one rect. If y
                                  // has moved to 40 meanwhile, this writes {x, 40} and leaves it
                                  // there.
                                  if (r) r->SetAnchoredPosition({x, r->anchoredPosition().y});
                              },
                              to, duration)
        .SetTarget(rect);
}

engine::Tween DOAnchorPosY(engine::ui::RectTransform* rect, float to, float duration) {
    if (!rect) return {};
    Ref<engine::ui::RectTransform> r(rect);
    return engine::Tweens::To([r] { return r ? r->anchoredPosition().y : 0.0f; },
                              [r](float y) {
                                  // The mirror case: x is taken fresh, so horizontal movement made
                                  // by others during the tween is kept.
                                  if (r) r->SetAnchoredPosition({r->anchoredPosition().x, y});
                              },
                              to, duration)
        .SetTarget(rect);
}

engine::Tween DOSizeDelta(engine::ui::RectTransform* rect, glm::vec2 to, float duration) {
    if (!rect) return {};
    Ref<engine::ui::RectTransform> r(rect);
    // Both components are driven together, so another change to the size delta during the tween is
    // overwritten at its next update.
    return engine::Tweens::To([r] { return r ? r->sizeDelta() : glm::vec2(0.0f); },
                              [r](glm::vec2 v) {
                                  if (r) r->SetSizeDelta(v);
                              },
                              to, duration)
        .SetTarget(rect);
}

engine::Tween DOFade(engine::ui::CanvasGroup* group, float to, float duration) {
    if (!group) return {};
    Ref<engine::ui::CanvasGroup> g(group);
    // Works on the group's own alpha; the colours of the graphics under it are not touched.
    return engine::Tweens::To([g] { return g ? g->alpha() : 0.0f; },
                              [g](float a) {
                                  if (g) g->SetAlpha(a);
                              },
                              to, duration)
        .SetTarget(group);
}

engine::Tween DOColor(engine::ui::Graphic* graphic, const engine::Color& to, float duration) {
    if (!graphic) return {};
    Ref<engine::ui::Graphic> g(graphic);
    return engine::Tweens::To([g] { return g ? g->color() : engine::Color(0.0f); },
                              [g](glm::vec4 c) {
                                  // Writes all four channels, alpha included, so running this
                                  // beside a DOFade on the same graphic makes them compete for
                                  // alpha, and the last write in a frame wins.
                                  if (g) g->SetColor(c);
                              },
                              to, duration)
        .SetTarget(graphic);
}

engine::Tween DOFade(engine::ui::Graphic* graphic, float to, float duration) {
    if (!graphic) return {};
    Ref<engine::ui::Graphic> g(graphic);
    return engine::Tweens::To([g] { return g ? g->color().a : 0.0f; },
                              [g](float a) {
                                  if (!g) return;
                                  // Alpha is part of the colour here, so the current colour is
                                  // read, changed in one channel and written back. Reading it at
                                  // each update keeps red, green and blue changes made by other
                                  // code while the fade runs.
                                  engine::Color c = g->color();
                                  c.a = a;
                                  g->SetColor(c);
                              },
                              to, duration)
        .SetTarget(graphic);
}

}  // namespace Quillo::UI::UITweens
