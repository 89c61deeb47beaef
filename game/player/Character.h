#pragma once
// The visible runner, the child of the runner's root that the controller offsets and turns. It
// owns the mount (the animal it rides, the bottom of the tower), spawns the level's starting
// animals, recolours the mount at colour portals, switches the scene into and out of the fever
// look (mount, sky, fog, ground plane) and shows death and revival, with its footstep, colour,
// collect and fever sounds.
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"
#include "game/elements/GenericCollectible.h"
#include "game/player/AnimalKind.h"
#include "game/player/ICharacter.h"
#include "game/core/ThemeProfile.h"

namespace engine {
class CapsuleCollider;
class GameObject;
class ParticleSystem;
class Renderer;
class Transform;
}  // namespace engine

namespace Quillo {
class AnimalAnimator;
}  // namespace Quillo

class Character : public engine::Component, public Quillo::ICharacter {
public:
    static constexpr std::string_view MAIN_COLOR = "_Color";
    static constexpr std::string_view SHADOW_COLOR = "_ShadowColor";
    static constexpr std::string_view SPECULAR_COLOR = "_SpecularColor";
    static constexpr std::string_view FRESNEL_SCALE = "_FresnelScale";
    static constexpr std::string_view FEVER = "_Fever";
    // Raised after every colour change.
    static inline engine::OwnedEvent<Character, const Quillo::ColorPreset&> OnColorChange;

    // Height of the death burst above the rider's feet: about its chest.
    static constexpr float kDeathBurstHeight = 1.1f;

    // Template references. The body is what hides on death.
    engine::Ref<engine::GameObject> m_body;
    engine::Ref<engine::GameObject> m_gravityCenter;
    engine::Ref<Quillo::AnimalAnimator> m_animator;
    engine::Ref<engine::CapsuleCollider> m_triggerCollider;
    // Enabled only during a fever.
    engine::Ref<engine::CapsuleCollider> m_feverCollider;
    // Played on death; its start colour follows the main colour.
    engine::Ref<engine::ParticleSystem> m_deathParticleSystem;
    // The burst played at a colour portal.
    engine::Ref<engine::ParticleSystem> m_colorChangeParticleSystem;
    float m_changeColorDuration = 0.3f;
    bool isRunning = false;
    Quillo::Animal startingAnimal = Quillo::Animal::elephant;

    // --- properties -------------------------------------------------------------------------
    Quillo::GameColors ColorIndex() const { return m_colorIndex; }
    // Starts a colour change when the slot changes (slots wrap around the theme's presets).
    void SetColorIndex(int newColorIndex);
    bool Fever() const override { return m_fever; }
    void SetFever(bool v);
    bool IsAlive() const { return m_isAlive; }

    // The current mount and the renderer whose material takes colour and fever.
    engine::GameObject* mount() const { return m_firstAnimalAtStart.get(); }
    engine::Renderer* model() const { return m_model.get(); }
    const engine::Sequence& feverTween() const { return m_feverTween; }
    const engine::Sequence& colorChangeSequence() const { return m_colorChangeSequence; }

    // --- operations -------------------------------------------------------------------------
    void SetNewPlayerAnimal(engine::GameObject* obj, bool isFirstInGame);
    void ColorPortalTaken(int newColorIndex);
    void ChangeColor(const Quillo::ColorPreset& colorPreset, float duration);
    void UpdateFever(bool flag) { SetFever(flag); }
    void CollectGeneric(Quillo::GenericCollectible::CollectibleType collectible, int index);
    void Kill() override;
    void Revive() override;
    void DelayKill();
    void FootStep();
    void Highlight(bool fever);
    void SetAnimatorFloat(std::string_view id, float value);
    void SetAnimatorInt(std::string_view id, int value);
    void SetAnimatorTrigger(std::string_view id);
    void SetAnimatorBool(std::string_view id, bool value);
    void SetTargetAndOffset(engine::Transform* p_tfm, const glm::vec3& p_offset);

    engine::Transform* body() const override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine SpawnNeededAnimals();
    engine::Routine DelayKillRoutine();
    void PlayCollectSound();

    engine::Ref<engine::Renderer> m_model;
    engine::Sequence m_colorChangeSequence;
    engine::Sequence m_highlightSequence;
    engine::Sequence m_feverTween;
    engine::Ref<engine::GameObject> m_firstAnimalAtStart;
    Quillo::GameColors m_colorIndex = Quillo::GameColors::Color1;
    bool m_fever = false;
    bool m_isAlive = true;
    // The level-start handlers that set the mount running.
    engine::Subscriptions m_levelStartSubscriptions;
};
