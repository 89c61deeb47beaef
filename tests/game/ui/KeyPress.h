#pragma once
// Keys as the platform's event pump reports them, for tests that run frames without a platform.
#include "engine/platform/Input.h"
#include "engine/scene/World.h"

namespace Quillo::test {

// `key` held for one frame, then let go for one; the frame edges are cleared the way the pump
// clears them before each frame's events.
inline void PressKey(engine::World& world, engine::KeyCode key) {
    engine::Input::SetKeyState(key, true);
    world.Run(1);
    engine::Input::BeginFrame();
    engine::Input::SetKeyState(key, false);
    world.Run(1);
    engine::Input::BeginFrame();
}

}  // namespace Quillo::test
