#pragma once
// Renders every catalogue item's icon once, shortly after start-up and a few per frame, through
// cameras that draw into images: the item's model is built far below the world, a camera looks at it
// for one frame, then model and camera go. The images stay for the session and are registered as UI
// sprites under the items' icon names, so every screen shows them like any other sprite; a second
// boot in the same process finds them cached and renders nothing.
#include <string>

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

namespace Quillo::Content {

class ItemIconStudio : public engine::Component {
public:
    static constexpr int kIconSize = 192;
    int m_perFrame = 4;
    int m_startFrame = 3;  // off the first frames, which the launch cover and the level need

    void Start() override;

    // Icons rendered into images in this process (cached ones are not counted again).
    static int renderedCount();
    // True once every item of the catalogue has its icon sprite.
    bool done() const { return m_done; }

private:
    engine::Routine RenderAll();
    bool m_done = false;
};

}  // namespace Quillo::Content
