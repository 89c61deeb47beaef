#pragma once

namespace engine {
class GameObject;
}

namespace Quillo::Content {

// The main scene's gameplay input: a full-screen, invisible slide area on its own canvas below every
// panel, and the scene's InputManager reading it. Returns the canvas object.
engine::GameObject* BuildGameplayInput();

}  // namespace Quillo::Content
