#pragma once
// Moving a keyboard or gamepad focus between controls by where they sit on the screen.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/UITypes.h"

namespace engine::ui {

class Navigation {
public:
    // The control to go to from `from` in `direction` (a unit vector, y up), by screen rectangles:
    // the nearest one whose centre lies ahead, an offset to the side counting twice its distance,
    // so that a control straight ahead wins over a closer one off to the side. Controls within 60
    // degrees of the direction come first; -1 when nothing lies ahead at all.
    static int Step(const std::vector<Rect>& rects, int from, glm::vec2 direction);
    // Where a focus starts on a screen: the largest control (the screen's main action), the
    // higher, then the more left one among equals; -1 for none.
    static int Default(const std::vector<Rect>& rects);
    // The control whose centre is nearest `point` (a focus whose control went away moves there).
    static int Nearest(const std::vector<Rect>& rects, glm::vec2 point);
};

}  // namespace engine::ui
