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
// Fills `character` with the runner's model alone (no controller): about 1.8 units tall, facing +Z,
// feet at the origin, limbs that swing as it runs. Returns the body, where worn items go. The game's
// icon is a picture of it.
engine::GameObject* BuildCharacterModel(engine::GameObject& character);

}  // namespace Quillo::Content
