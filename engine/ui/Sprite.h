#pragma once
// A region of a UI texture with its size in pixels and, for 9-slicing, its borders.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/UIDrawList.h"
#include "engine/ui/UITypes.h"

namespace engine::ui {

struct Sprite {
    std::string name;
    UITextureId texture = kNoTexture;
    UITextureFormat format = UITextureFormat::RGBA8;
    Rect uv{0, 0, 1, 1};          // in the texture, GL style (y from the bottom)
    glm::vec2 size{0.0f};         // pixels
    glm::vec4 border{0.0f};       // pixels: left, bottom, right, top
    // A coverage (R8) sprite whose 9-slice centre reads one coverage everywhere, as bilinear
    // sampling sees it: that value, 0..1; -1 when it varies or is unknown. Such a centre is drawn
    // as a plain rectangle (or not at all when 0), which costs no texture reads.
    float centreCoverage = -1.0f;
    // The same for the four edge cells between the corners (left, bottom, right, top, as `border`):
    // a filled rounded rectangle's edges are solid, only its corners are soft.
    glm::vec4 edgeCoverage{-1.0f};
    // A coverage sprite without borders may have a square in its middle of one coverage (a disc's,
    // or a ring's hole): that square in the sprite's own pixels (empty when none), and its coverage.
    // The square is drawn as a plain rectangle, or not at all when its coverage is 0.
    Rect inner{};
    float innerCoverage = -1.0f;
    bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine::ui
