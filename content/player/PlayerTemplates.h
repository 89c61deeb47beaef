#pragma once

namespace engine {
class GameObject;
}

namespace Quillo {
class PlayerController;
}

namespace Quillo::Content {

// Registers the runner template ("Runner").
void RegisterPlayerTemplates();
// Fills a runner root: the controller, the character model under "Character" and the camera target.
// The level sets the controller's spline.
PlayerController* BuildRunner(engine::GameObject& root);

}  // namespace Quillo::Content
