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
// The runner's model (body, head, limbs that swing as it runs) under `character`; returns the body,
// where worn items go.
engine::GameObject* BuildCharacterModel(engine::GameObject& character);

}  // namespace Quillo::Content
