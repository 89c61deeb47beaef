/*
 * Runs the runner's figure: its mount, its colour, the fever look, pickup sounds, and its death
 * and return. Awake ties static game events to the handlers here; Start then creates the first
 * mount and a coroutine adds the level's starting animals. SetNewPlayerAnimal also sets m_model,
 * whose shared material the colour and fever tweens write to, so without a mount those tweens are
 * left out. m_fever and m_isAlive turn away repeated calls, and the colour and fever sequences are
 * kept in fields so that a new one can stop the one before.
 */
#include "game/player/Character.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tweens.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameAssets.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/RunFeed.h"
#include "game/elements/AGameplayElement.h"
#include "game/elements/CollectibleKey.h"
#include "game/elements/CollectibleSoftCurrency.h"
#include "game/elements/ColorPortal.h"
#include "game/player/AnimalAnimator.h"
#include "game/player/AnimalStackPart.h"
#include "game/presentation/FXManager.h"
#include "game/core/SoundBank.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/ThemeManager.h"
#include "game/track/PlaneGenerator.h"

using Quillo::ApplicationManager;
using Quillo::ColorPreset;
using Quillo::GameAssets;
using Quillo::GameManager;
using Quillo::ThemeProfile;

namespace {

// Seconds for each fever tween and for the sequence that holds them, so the sky, fog, ground and
// mount change together.
constexpr float kFeverFadeDuration = 0.5f;

const ThemeProfile* CurrentTheme() {
    const GameAssets* assets = ApplicationManager::assets();
    return assets ? assets->theme() : nullptr;
}

// The level above the component in the hierarchy wins; the manager's current level is the
// fallback. Null when there is neither, so callers check.
Quillo::Level* OwnLevel(const engine::Component& c) {
    if (Quillo::Level* l = c.GetComponentInParent<Quillo::Level>()) return l;
    const GameManager* gm = GameManager::Instance();
    return gm ? gm->currentLevel() : nullptr;
}

// The template of an animal kind, clamped into the catalogue's list; empty without one.
engine::Template AnimalTemplate(Quillo::Animal kind) {
    const GameAssets* assets = ApplicationManager::assets();
    const int n = assets ? static_cast<int>(assets->animalsTemplates.size()) : 0;
    const int i = Quillo::AGameplayElement::ClampIndex(static_cast<int>(kind), n);
    return i >= 0 ? assets->animalsTemplates[static_cast<std::size_t>(i)] : engine::Template();
}

// The animator named by the stack part comes first; the search through the children is only for
// animals without a stack part or with none set on it.
Quillo::AnimalAnimator* AnimatorOf(engine::GameObject* animal) {
    if (!animal) return nullptr;
    if (auto* part = animal->GetComponent<Quillo::AnimalStackPart>(); part && part->m_animator)
        return part->m_animator.get();
    return animal->GetComponentInChildren<Quillo::AnimalAnimator>(true);
}

// Writes to the material itself, so everything drawn with it changes. The lambdas hold the shared
// pointer and their own copy of the name, because they run long after this call returns and a
// string_view could dangle by then.
engine::Tween ColorTo(const engine::MaterialPtr& m, std::string_view property, const glm::vec4& to, float duration) {
    const std::string name(property);
    return engine::Tweens::To([m, name] { return m->GetColor(name); }, [m, name](glm::vec4 c) { m->SetColor(name, c); },
                              to, duration);
}

// Colours set through a renderer's property block, so the shared material keeps the theme's values.
engine::Tween BlockColorTo(engine::Renderer* r, std::string_view property, const glm::vec4& to, float duration) {
    const std::string name(property);
    const engine::Ref<engine::Renderer> ref(r);
    return engine::Tweens::To(
        [ref, name] {
            engine::Renderer* rr = ref.get();
            if (!rr) return glm::vec4(1.0f);
            // The tween starts from what is on screen: the block's colour if an earlier tween left
            // one, else the material's. That lets a fade-out carry on from the fever colour.
            if (auto c = rr->propertyBlock().FindColor(name)) return *c;
            const engine::MaterialPtr m = rr->sharedMaterial();
            return m ? m->GetColor(name) : glm::vec4(1.0f);
        },
        [ref, name](glm::vec4 c) {
            engine::Renderer* rr = ref.get();
            if (!rr) return;
            // Reads the whole block, changes one colour and writes it back, so that several tweens
            // on one renderer, such as the three water colours, don't wipe out each other's
            // values.
            engine::MaterialPropertyBlock block;
            rr->GetPropertyBlock(block);
            block.SetColor(name, c);
            rr->SetPropertyBlock(block);
        },
        to, duration);
}

// Sound calls go to the scene's sound manager with the catalogue's bank; silent without either.
template <typename F>
void WithSounds(F&& play) {
    Quillo::SoundManager* sounds = Quillo::SoundManager::Instance();
    const Quillo::SoundBank* bank = Quillo::SoundManager::bank();
    if (sounds && bank) play(*sounds, *bank);
}

// A theme may list fewer fever colours than there are properties; those past the end keep the
// fallback. With 2 sky colours listed, k = 2 gives the normal ground colour.
glm::vec4 ColorOr(const std::vector<glm::vec4>& list, std::size_t i, const glm::vec4& fallback) {
    return i < list.size() ? list[i] : fallback;
}

}  // namespace

engine::Transform* Character::body() const {
    return m_body ? m_body->transform() : nullptr;
}

void Character::Awake() {
    subscriptions += Quillo::RunFeed::OnFeverStatusChangeAction.Subscribe([this](bool on) { SetFever(on); });
    subscriptions += Quillo::GenericCollectible::onGenericCollectibleCollected.Subscribe(
        [this](Quillo::GenericCollectible::CollectibleType type, int value) { CollectGeneric(type, value); });
    // Coins and keys chime like the generic pickups, through the same throttled queue.
    subscriptions += Quillo::CollectibleSoftCurrency::onSoftCurrencyCollected.Subscribe([this](int) { PlayCollectSound(); });
    subscriptions += Quillo::CollectibleKey::onKeyCollected.Subscribe([this] { PlayCollectSound(); });
    subscriptions += Quillo::ColorPortal::OnEnterPortal.Subscribe(
        [this](Quillo::GameColors color) { ColorPortalTaken(static_cast<int>(color)); });
}

// Without a template the error is logged and the run goes on with no mount. SpawnNeededAnimals
// then finds no template either and ends without adding animals.
void Character::Start() {
    if (const engine::Template t = AnimalTemplate(startingAnimal)) {
        SetNewPlayerAnimal(engine::Instantiate(t, glm::vec3(0.0f), engine::Quat::identity), true);
    } else {
        engine::Log::Error("Character - no animal templates: the runner has no mount");
    }
    StartCoroutine(SpawnNeededAnimals());
}

void Character::OnDestroy() {
    m_levelStartSubscriptions.Clear();
}

engine::Routine Character::SpawnNeededAnimals() {
    co_await engine::WaitForSeconds(0.1f);
    // Looked up after the wait, not before it, so the coroutine works with the level that is there
    // when the animals are made. A count of zero adds none.
    const engine::Template t = AnimalTemplate(startingAnimal);
    Quillo::Level* level = OwnLevel(*this);
    if (!t || !level) co_return;
    // They join the tower through the runner's trigger, which stands at the origin until the run starts.
    for (int i = 0; i < level->nbrOfAnimalAtStart; ++i) {
        if (engine::GameObject* obj = engine::Instantiate(t, glm::vec3(0.0f), engine::Quat::identity)) {
            obj->transform()->SetParent(level->transform(), true);
        }
    }
}

// Makes obj the mount. The Rigidbody is checked before any field changes, so a refused object
// leaves the current mount in place. The previous mount is neither destroyed nor detached here.
void Character::SetNewPlayerAnimal(engine::GameObject* obj, bool isFirstInGame) {
    if (!obj) return;
    auto* rb = obj->GetComponent<engine::Rigidbody>();
    if (!rb) {
        engine::Log::Error("Character - " + obj->name() + " has no Rigidbody and cannot be the mount");
        return;
    }
    m_firstAnimalAtStart = obj;
    m_model = obj->GetComponentInChildren<engine::MeshRenderer>(true);

    obj->transform()->SetParent(transform(), false);
    obj->transform()->SetLocalPosition(glm::vec3(0.0f));
    // Aligned with the character, so a mount replaced on a turn still faces along the track.
    obj->transform()->SetLocalRotation(engine::Quat::identity);
    // Kinematic, so that physics forces and gravity don't pull the mount away from the character
    // it is parented to.
    rb->SetIsKinematic(true);
    obj->SetLayer(engine::Layers::NameToLayer("StackPart"));

    // A replacement mount runs at once, as it joins a run under way. The first one stands until
    // the level starts.
    if (!isFirstInGame) {
        if (Quillo::AnimalAnimator* a = AnimatorOf(obj)) a->SetBool("isRunning", true);
        return;
    }
    // The mount at the time the run starts sets off running.
    m_levelStartSubscriptions += GameManager::onLevelStart.Subscribe([this] {
        // Reads the field when the event comes instead of capturing obj, so if the mount was
        // replaced in the meantime the current one gets the flag.
        if (Quillo::AnimalAnimator* a = AnimatorOf(m_firstAnimalAtStart.get())) a->SetBool("isRunning", true);
    });
    if (auto* part = obj->GetComponent<Quillo::AnimalStackPart>()) part->isFirst = true;
}

// Passing a portal of the colour already worn changes nothing in SetColorIndex, but the burst, the
// vibration and the sound still play. The particles are tinted before Play, so that the burst
// comes out in the new colour.
void Character::ColorPortalTaken(int newColorIndex) {
    SetColorIndex(newColorIndex);
    const ColorPreset* preset = Quillo::ThemeManager::CurrentPreset(newColorIndex);
    if (engine::ParticleSystem* fx = m_colorChangeParticleSystem.get()) {
        if (preset) {
            fx->startColor = preset->mainColor;
            fx->startColorMax = preset->mainColor;
        }
        fx->Play();
    }
    Highlight(false);
    Quillo::FXManager::LaunchVibration(engine::HapticTypes::SoftImpact);
    WithSounds([](Quillo::SoundManager& s, const Quillo::SoundBank& b) { s.PlaySfx(b.colorChange, 1.0f); });
}

void Character::SetColorIndex(int newColorIndex) {
    if (static_cast<int>(m_colorIndex) == newColorIndex) return;
    // The index is stored even when the theme has no preset for it; only the visible change is
    // skipped then.
    m_colorIndex = static_cast<Quillo::GameColors>(newColorIndex);
    if (const ColorPreset* preset = Quillo::ThemeManager::CurrentPreset(newColorIndex)) {
        ChangeColor(*preset, m_changeColorDuration);
    }
}

// Fades the mount's shared material to the preset and tints the death burst at once, so a death in
// mid-fade already bursts in the new colour.
void Character::ChangeColor(const ColorPreset& colorPreset, float duration) {
    if (engine::ParticleSystem* death = m_deathParticleSystem.get()) {
        death->startColor = colorPreset.mainColor;
        death->startColorMax = colorPreset.mainColor;
    }
    // Stops the earlier fade first, or two sequences would write the same three colours each
    // frame.
    m_colorChangeSequence.Pause();
    engine::Sequence seq = engine::Tweens::CreateSequence();
    engine::Renderer* model = m_model.get();
    if (const engine::MaterialPtr m = model ? model->sharedMaterial() : nullptr) {
        // Append places the first tween and the two Joins start along with it, so all three take
        // `duration` together, not three times as long.
        seq.Append(ColorTo(m, MAIN_COLOR, colorPreset.mainColor, duration));
        seq.Join(ColorTo(m, SHADOW_COLOR, colorPreset.shadowColor, duration));
        seq.Join(ColorTo(m, SPECULAR_COLOR, colorPreset.specularColor, duration));
        seq.SetTarget(model->gameObject());
    }
    seq.Play();
    m_colorChangeSequence = seq;
    // Raised as the fade begins, not when it ends, and also when there is no model to fade.
    OnColorChange.Raise(colorPreset);
}

// Switches the fever look on or off. m_fever goes up at once but comes down only when the fade-out
// completes, so during that half second it still reads true.
void Character::SetFever(bool v) {
    if (m_fever == v) return;
    if (v) m_fever = true;
    // The old sequence must go before the new one is built, since both drive the same material,
    // sky, fog and ground values.
    m_feverTween.Kill();

    engine::Sequence seq = engine::Tweens::CreateSequence();
    const float d = kFeverFadeDuration;
    const auto add = [&seq](engine::Tween t) { seq.Insert(0.0f, t.SetEase(engine::Ease::OutSine)); };
    // Keeps the sequence at least d seconds long even when there is no mount or theme to tween, so
    // that OnComplete still comes at the end of the fade time.
    seq.AppendInterval(d);

    engine::Renderer* model = m_model.get();
    if (const engine::MaterialPtr m = model ? model->sharedMaterial() : nullptr) {
        const std::string fever(FEVER);
        add(engine::Tweens::To([m, fever] { return m->GetFloat(fever); },
                               [m, fever](float x) { m->SetFloat(fever, x); }, v ? 1.0f : 0.0f, d));
    }

    if (const ThemeProfile* theme = CurrentTheme()) {
        const Quillo::FeverColors& fc = theme->feverColors;
        if (engine::RenderSettings::skybox && theme->skybox) {
            // Tween a copy: the theme's own sky material keeps the colours to come back to.
            if (engine::RenderSettings::skybox == theme->skybox) {
                engine::RenderSettings::skybox = std::make_shared<engine::Material>(*theme->skybox);
            }
            const std::array<const char*, 3> sky = {"_SkyColor", "_HorizonColor", "_GroundColor"};
            for (std::size_t k = 0; k < sky.size(); ++k) {
                const glm::vec4 normal = theme->skybox->GetColor(sky[k]);
                add(ColorTo(engine::RenderSettings::skybox, sky[k], v ? ColorOr(fc.skyBoxColors, k, normal) : normal,
                            d));
            }
        }
        const glm::vec4 fogNormal = theme->fogColor;
        const glm::vec4 fogFever = fc.fogColor;
        // Fog is a global value, not a material property, so a driver running from 0 to 1 blends
        // it. Fading out mirrors the weight: at x = 0.25 the mix is 0.75, still three quarters
        // fever colour.
        auto driver = std::make_shared<float>(0.0f);
        add(engine::Tweens::To([driver] { return *driver; },
                               [driver, fogNormal, fogFever, v](float x) {
                                   *driver = x;
                                   engine::RenderSettings::fogColor = glm::mix(fogNormal, fogFever, v ? x : 1.0f - x);
                               },
                               1.0f, d));

        // The level's ground plane: water or fog takes the fever colours too.
        const Quillo::Level* level = OwnLevel(*this);
        PlaneGenerator* plane = level ? level->GetComponentInChildren<PlaneGenerator>() : nullptr;
        engine::Renderer* ground = plane ? plane->meshRenderer() : nullptr;
        const engine::MaterialPtr& themePlane = theme->planeMaterial;
        // Normal colours are read from the theme's plane material, while the tweens write only the
        // renderer's block. Plane types other than these two keep their look.
        if (ground && themePlane) {
            using PlaneType = ThemeProfile::PlaneType;
            if (theme->planeType == PlaneType::HorizontalFog) {
                const glm::vec4 normal = themePlane->GetColor("_Color");
                add(BlockColorTo(ground, "_Color", v ? ColorOr(fc.waterColors, 0, normal) : normal, d));
            } else if (theme->planeType == PlaneType::Water) {
                const std::array<const char*, 3> water = {"_MainColor", "_DepthColor", "_Object_Depth_Color"};
                for (std::size_t k = 0; k < water.size(); ++k) {
                    const glm::vec4 normal = themePlane->GetColor(water[k]);
                    add(BlockColorTo(ground, water[k], v ? ColorOr(fc.waterColors, k, normal) : normal, d));
                }
            }
        }
    }

    // The sequence can outlast the character, so the callback holds a Ref and tests it before
    // touching the field.
    const engine::Ref<Character> self(this);
    // The look stays on through the fade-out.
    seq.OnComplete([self, v] {
        if (self && !v) self->m_fever = false;
    });
    seq.Play();
    m_feverTween = seq;
    // The collider follows the switch at once and doesn't wait for the fade: when fever ends it is
    // off while the colours are still fading back.
    if (engine::CapsuleCollider* c = m_feverCollider.get()) c->SetEnabled(v);
    if (v) WithSounds([](Quillo::SoundManager& s, const Quillo::SoundBank& b) { s.PlaySfx(b.fever, 1.0f); });
}

void Character::CollectGeneric(Quillo::GenericCollectible::CollectibleType /*collectible*/, int /*index*/) {
    Highlight(false);
    PlayCollectSound();
}

void Character::PlayCollectSound() {
    // Keyed by this character, so a row of pickups plays as a throttled run, not a pile-up.
    const auto key = static_cast<std::int32_t>(std::hash<const void*>{}(this));
    WithSounds([key](Quillo::SoundManager& s, const Quillo::SoundBank& b) { s.PlaySfxQueue(b.collectRight, key, 0.05f, 0.5f); });
}

void Character::FootStep() {
    WithSounds([](Quillo::SoundManager& s, const Quillo::SoundBank& b) {
        s.PlaySfxRandom(b.footStep, engine::CosmeticRandom().Range(0.3f, 0.5f));
    });
}

void Character::Highlight(bool fever) {
    // A fever highlight leaves one that is still playing alone; a call with false replaces it.
    if (m_highlightSequence && fever && m_highlightSequence.IsPlaying()) return;
    m_highlightSequence.Kill();
    m_highlightSequence = engine::Tweens::CreateSequence();
}

// The guard makes a second call harmless, as when a delayed kill comes after a direct one. The
// burst is placed and played before the body is hidden.
void Character::Kill() {
    if (!m_isAlive) return;
    if (engine::ParticleSystem* death = m_deathParticleSystem.get()) {
        // Bursts where the rider sat, on top of the mount, not inside it where nobody sees it.
        if (const engine::GameObject* body = m_body.get()) {
            const engine::Transform* b = body->transform();
            // Uses the body's own up axis rather than the world's, so the burst stays above the
            // mount when the body is tilted.
            death->transform()->SetPosition(b->position() + b->up() * kDeathBurstHeight);
        }
        death->Play();
    }
    if (m_body) m_body->SetActive(false);
    m_isAlive = false;
}

// Undoes Kill by showing the body again; on a living character it does nothing. The mount and the
// colour are not touched.
void Character::Revive() {
    if (m_isAlive) return;
    if (m_body) m_body->SetActive(true);
    m_isAlive = true;
}

void Character::DelayKill() {
    StartCoroutine(DelayKillRoutine());
}

engine::Routine Character::DelayKillRoutine() {
    co_await engine::WaitForSeconds(0.075f);
    // Goes through Kill, so if the character died during the wait its burst does not play twice.
    Kill();
}

// This setter and the three after it drive m_animator, not the mount's animator, which is found
// through AnimatorOf. Without an animator they do nothing.
void Character::SetAnimatorFloat(std::string_view id, float value) {
    if (Quillo::AnimalAnimator* a = m_animator.get()) a->SetFloat(id, value);
}

void Character::SetAnimatorInt(std::string_view id, int value) {
    if (Quillo::AnimalAnimator* a = m_animator.get()) a->SetInteger(id, value);
}

void Character::SetAnimatorTrigger(std::string_view id) {
    if (Quillo::AnimalAnimator* a = m_animator.get()) a->SetTrigger(id);
}

void Character::SetAnimatorBool(std::string_view id, bool value) {
    if (Quillo::AnimalAnimator* a = m_animator.get()) a->SetBool(id, value);
}

// Places the character once, at the target's world position plus an offset in world axes; it does
// not follow the target afterwards. The half turn about Y is local, so the facing depends on the
// parent's rotation.
void Character::SetTargetAndOffset(engine::Transform* p_tfm, const glm::vec3& p_offset) {
    if (!p_tfm) return;
    transform()->SetPosition(p_tfm->position() + p_offset);
    transform()->SetLocalRotation(engine::Quat::Euler(0.0f, 180.0f, 0.0f));
}
