#pragma once
// The UI's built-in sprites, rasterised once at first use into one coverage atlas (R8): white
// shapes with anti-aliased coverage (from signed distances), so an Image's colour tints them.
//   "white"         plain square (what an Image without a sprite draws with)
//   "rounded_rect"  128 px, corner radius 40, 9-slice borders 48 (buttons, panels, popups)
//   "rounded_frame" its outline, 12 px wide, the same borders (the keyboard focus)
//   "circle", "ring", "star", "key", "coin", "chest", "gear", "home", "lock", "arrow" (pointing right),
//   "tick", "cross"  256 px icons
// Game code may add its own sprites by name.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Sprite.h"

namespace engine::ui {

class SpriteLibrary {
public:
    static SpriteLibrary& Instance();

    // Null (and an error line) for an unknown name.
    SpritePtr Get(std::string_view name) const;
    bool Has(std::string_view name) const;
    const SpritePtr& white() const { return m_white; }
    void Add(SpritePtr sprite);
    std::vector<std::string> names() const;
    UITextureId atlas() const { return m_atlas; }

private:
    SpriteLibrary();
    std::map<std::string, SpritePtr, std::less<>> m_sprites;
    SpritePtr m_white;
    UITextureId m_atlas = kNoTexture;
};

}  // namespace engine::ui
