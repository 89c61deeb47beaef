#pragma once
// The procedural animation of a primitive animal, driven by its animator's parameters: as the
// running mount ("isRunning") its legs stride and the body bobs; stacked in the tower
// ("isStacking") it bounces gently; lying on the track it breathes and looks about. Once the
// animator is gone (the animal fell apart) it stops. Purely visual: it never touches gameplay; as
// the mount it tells the character when a foot lands (the footstep sound).
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class Character;

namespace Quillo {
class AnimalAnimator;
class PlayerController;
}  // namespace Quillo

namespace Quillo::Content {

class AnimalBob : public engine::Component {
public:
    struct Limb {
        engine::Ref<engine::GameObject> pivot;
        float phase = 0;  // 0 or 0.5 of a stride: diagonal pairs move together
    };

    engine::Ref<AnimalAnimator> animator;
    engine::Ref<engine::GameObject> modelPivot;
    engine::Ref<engine::GameObject> head;
    engine::Ref<engine::GameObject> tail;
    std::vector<Limb> limbs;
    float stridesPerSecond = 2.2f;
    float legSwing = 35.0f;   // degrees
    float bobHeight = 0.06f;  // of the running body
    // Hoppers (rabbit) leap with all legs together instead of striding.
    bool hops = false;

    float phase() const { return m_phase; }

    void Start() override;
    void Update() override;

private:
    engine::Ref<PlayerController> m_runner;
    // The character riding this animal when it is the mount: it plays the footsteps.
    engine::Ref<::Character> m_character;
    const engine::Transform* m_searchedFrom = nullptr;  // the parent the runner was looked up from
    float m_phase = 0;
    float m_idleTime = 0;
};

}  // namespace Quillo::Content
