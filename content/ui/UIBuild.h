#pragma once
// The small builders every screen layout uses (rectangles, images, bold labels, buttons, animated
// blocks, click blockers) and the UI's shared palette, for the 1080 x 1920 portrait reference.
#include <string>

#include <glm/glm.hpp>

#include "engine/math/Mathf.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
namespace Quillo {
class MoveAndFadeRectTransform;
}
namespace Quillo::UI {
class PushButton;
}

namespace Quillo::Content::UIBuild {

// Palette: light text on dark translucent plates reads over any sky or road.
inline const engine::Color kPlate{0.05f, 0.07f, 0.12f, 0.55f};
inline const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const engine::Color kGold{1.0f, 0.80f, 0.22f, 1.0f};
inline const engine::Color kGreen{0.20f, 0.78f, 0.36f, 1.0f};
inline const engine::Color kInk{0.12f, 0.14f, 0.20f, 1.0f};
inline const engine::Color kCover{0.13f, 0.16f, 0.24f, 1.0f};
inline const engine::Color kRed{0.93f, 0.26f, 0.26f, 1.0f};

engine::ui::RectTransform* Rect(const std::string& name, engine::ui::RectTransform* parent, glm::vec2 anchor,
                                glm::vec2 pivot, glm::vec2 pos, glm::vec2 size);
engine::ui::RectTransform* FullScreen(const std::string& name, engine::ui::RectTransform* parent);
// A popup's root: a full-screen dark veil that dims what is behind and takes every touch while up.
inline constexpr float kVeilAlpha = 0.62f;
engine::ui::RectTransform* Veil(const std::string& name, engine::ui::RectTransform* parent, float alpha = kVeilAlpha);
engine::ui::Image* AddImage(engine::ui::RectTransform* rt, const char* sprite, const engine::Color& color,
                            bool sliced = false);
engine::ui::Text* AddText(engine::ui::RectTransform* rt, const std::string& text, float size,
                          const engine::Color& color, bool bold = true);
// A button: the object's invisible rectangle takes the touches; its "Visual" child (plate and
// label) is what tints and bounces, so the touch area stays put while it scales.
UI::PushButton* AddButton(engine::ui::RectTransform* rt, const engine::Color& plate, const std::string& label,
                          float fontSize);
// A picture that keeps its aspect and lets touches through, centred at `pos` from its anchor.
engine::ui::Image* AddIcon(engine::ui::RectTransform* parent, const std::string& name, const char* sprite,
                           glm::vec2 anchor, glm::vec2 pos, float size, const engine::Color& color);
MoveAndFadeRectTransform* AddBlock(engine::ui::RectTransform* rt, glm::vec2 hideOffset);
// A full-screen invisible catcher that is active while a screen must ignore touches.
engine::GameObject* AddBlocker(engine::ui::RectTransform* parent);

}  // namespace Quillo::Content::UIBuild
