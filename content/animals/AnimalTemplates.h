#pragma once
// The animal content: the eleven animal templates (named as AnimalInfos lists them), the "BaseAnimal"
// track element, the "PickUpAnimalParticle" and "CrushAnimalParticle" effects, and the character
// and tower set-up of the runner.
namespace engine {
class GameObject;
}

namespace Quillo::Content {

void RegisterAnimalTemplates();

// Turns a runner built by BuildRunner into one that rides and stacks: the Character on its
// "Character" child (rider seat, trigger and fever capsules, death and colour particles), a
// kinematic body on the root so the trigger's contacts reach the root's components, and the
// AnimalStackManager there. A runner that already has a Character is left as it is.
void AttachCharacterAndStack(engine::GameObject& runner);

}  // namespace Quillo::Content
