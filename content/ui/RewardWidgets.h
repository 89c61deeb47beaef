#pragma once
// Pieces the reward screens share: a burst of UI particles, a coin amount that counts, a tick box.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/Mathf.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui
namespace Quillo {
class CurrencyCounter;
}
namespace Quillo::UI {
class PushButton;
class UIParticleEffect;
}  // namespace Quillo::UI

namespace Quillo::Content::RewardWidgets {

inline const engine::Color kNight{0.07f, 0.06f, 0.16f, 0.92f};
inline const engine::Color kViolet{0.38f, 0.24f, 0.78f, 1.0f};
inline const engine::Color kOrange{1.0f, 0.55f, 0.15f, 1.0f};
inline const engine::Color kSky{0.25f, 0.62f, 1.0f, 1.0f};
inline const engine::Color kVipGold{0.95f, 0.68f, 0.12f, 1.0f};

struct Burst {
    std::string sprite = "star";
    std::vector<engine::Color> colors;
    int count = 24;
    glm::vec2 speed{500, 1100};
    glm::vec2 size{26, 52};
    float gravity = 1400;
    float spread = 360;
    bool looping = false;
};

UI::UIParticleEffect* AddParticles(engine::ui::RectTransform* parent, const std::string& name, glm::vec2 pos, const Burst& burst);
// A coin icon and the amount beside it, counting; the block is `rt`.
CurrencyCounter* AddCoinCounter(engine::ui::RectTransform* rt, float fontSize, float iconSize);
// A square tick box with a caption to its right; returns the button, `tick` gets the tick mark.
UI::PushButton* AddTickBox(engine::ui::RectTransform* rt, const std::string& caption, engine::GameObject** tick);
// An opaque backdrop with a soft round light behind the middle of the screen.
void AddBackdrop(engine::ui::RectTransform* root, const engine::Color& color, const engine::Color& light, float lightY);
// The quiet way out of an offer: a plain "No thanks" label that takes touches.
UI::PushButton* AddNoThanks(engine::ui::RectTransform* parent, glm::vec2 anchor, glm::vec2 pos);
// A caption line on a button's visual, not one of the texts the button rewrites.
engine::ui::Text* AddCaption(UI::PushButton* button, const std::string& caption, float fontSize, glm::vec2 pos);

}  // namespace Quillo::Content::RewardWidgets
