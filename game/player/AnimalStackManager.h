#pragma once
// The runner's tower of animals, bottom (the mount) first. Animals join through the runner's
// trigger, are linked onto the one below, leave when crushed, all fall apart when a wall is too
// heavy for the tower, and a revive rebuilds the tower from one animal. The tower's weight is
// what weight walls test; its changes drive the HUD's height line and the camera distance.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "game/elements/ITower.h"
#include "game/player/AnimalKind.h"

class Character;

namespace engine {
class Collider;
}

namespace Quillo {

class AnimalStackPart;
class PlayerController;

class AnimalStackManager : public engine::Component, public ITower {
public:
    // Follow speed of the animal at index i of the tower is 20 - 1.25 i; it would reach zero at
    // index 16, so taller towers follow at this floor instead.
    static constexpr float kMinFollowSpeed = 1.0f;
    static float FollowSpeed(int index);

    // Scene references.
    engine::Ref<PlayerController> m_playerController;
    engine::Ref<::Character> m_character;

    // Raised by the runner's trigger; the manager adds the animal.
    engine::Event<AnimalStackPart*> onAnimalAdded;
    // Raised when a crush completes; the manager removes the animal.
    engine::Event<AnimalStackPart*> onAnimalRemove;
    // Signed change of the tower's weight.
    static inline engine::Event<float> onHeightUpdate;

    float currentTowerWeight = 0.0f;
    Animal m_lastAnimal = Animal::elephant;
    bool m_hasLost = false;

    const std::vector<engine::Ref<AnimalStackPart>>& animalsCurrentlyInStack() const {
        return m_animalsCurrentlyInStack;
    }
    int count() const { return static_cast<int>(m_animalsCurrentlyInStack.size()); }
    float towerWeight() const override { return currentTowerWeight; }
    bool hasLost() const override { return m_hasLost; }

    // The tower's weight once an animal of this weight has joined and crushed its way down.
    float WeightWith(float weight) const;

    void AddAnimalToStack(AnimalStackPart* animalToAdd);
    void RemoveAnimalOfStack(AnimalStackPart* animalToRemove);
    // A wall the tower is too light to break.
    void ActivateAllRagdolls() override;
    void SetAnimalIfReviving();
    void UpdateHeightOnStart();
    void UpdateHeightAndCamera(float height);

    void Awake() override;

private:
    // The runner's trigger met a collider on the layer "Animal": its animal joins through onAnimalAdded.
    void OnAnimalTriggerEnter(engine::Collider* other);
    engine::Routine LoseRoutine();
    void DropDeadEntries();

    std::vector<engine::Ref<AnimalStackPart>> m_animalsCurrentlyInStack;
};

}  // namespace Quillo
