#pragma once
// The eleven animals, built from primitives. Every animal stands on the ground at its origin and
// faces +Z; "Back" marks where the next animal of the tower stands and "Model/Seat" where the
// character rides. Its root carries the main collider and a kinematic body; the torso and the head
// are the ragdoll bodies the animal falls apart into.
#include <array>

#include "game/player/AnimalKind.h"

namespace engine {
class GameObject;
}

namespace Quillo::Content {

struct AnimalInfo {
    const char* templateName;
    Animal kind;
    float weight;
};

// In kind order, so that entry i describes the kind whose value is i.
const std::array<AnimalInfo, kAnimalKindCount>& AnimalInfos();

void BuildAnimal(engine::GameObject& root, Animal kind);

}  // namespace Quillo::Content
