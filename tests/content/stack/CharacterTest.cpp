// The character on the real runner: colour portals, the fever look, the mount changing mid-run,
// and the death and revival look.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/services/Haptics.h"
#include "game/core/GameConfig.h"
#include "game/elements/DeathZone.h"
#include "game/presentation/SoundManager.h"
#include "game/track/PlaneGenerator.h"
#include "tests/content/stack/StackFixture.h"

using Quillo::Animal;
using Quillo::AnimalStackPart;
using Quillo::ColorPreset;
using Quillo::ThemeProfile;
using Quillo::test::StackFixture;

namespace {

// Collects the main colour of each OnColorChange event. The callback holds this object's address,
// so a log must stay where it was made. Members die in reverse order: sub goes first, while the
// vector its callback writes to is still there.
struct ColorLog {
    ColorLog()
        : sub(::Character::OnColorChange.Subscribe([this](const ColorPreset& p) { events.push_back(p.mainColor); })) {}
    std::vector<glm::vec4> events;
    engine::Subscription sub;
};

const ThemeProfile& Theme(const StackFixture& f) {
    return *f.h.content.assets->theme();
}

// Hands out the shared material itself, so a pointer kept by a test sees later colour changes. It
// belongs to the model of the moment: after a mount change, call it again for the new one.
engine::MaterialPtr ModelMaterial(const ::Character& c) {
    return c.model()->sharedMaterial();
}

}  // namespace

TEST(Character, ColourPortalsRecolourTheMountOnlyWhenTheSlotChanges) {
    StackFixture f;
    ::Character& c = f.character();
    ColorLog colors;
    const auto& presets = Theme(f).colorTheme.colorPresets;
    ASSERT_EQ(presets.size(), 3u);
    const engine::MaterialPtr mount = ModelMaterial(c);
    const engine::MaterialPtr secondDog =
        f.tower()[1]->GetComponentInChildren<engine::MeshRenderer>()->sharedMaterial();
    // The mount and the dog above it start in the same colour, so this one value serves for the
    // mount before its first change and for the other dog at the end.
    const glm::vec4 dogColor = mount->GetColor("_Color");
    auto& haptics = engine::Haptics::Get();

    // With three presets the slot is take % 3: 4 gives 1, 5 gives 2, 1 gives 1. The runner starts
    // in slot 0, so take 0 changes nothing, and the second 4 finds slot 1 already worn. The last
    // step returns to slot 1 from slot 2, which does count as a change.
    const struct {
        int take;
        std::optional<int> preset;  // the preset it changes to, if any
    } steps[] = {{0, std::nullopt}, {4, 1}, {4, std::nullopt}, {5, 2}, {1, 1}};
    glm::vec4 expected = dogColor;
    for (const auto& s : steps) {
        // Cleared for each step, so an event left from an earlier portal cannot pass for this
        // one's.
        colors.events.clear();
        const int softBefore = haptics.playedCount(engine::HapticTypes::SoftImpact);
        c.ColorPortalTaken(s.take);
        // Waits a little past the change duration, so the colours are compared at their end
        // values.
        f.h.Seconds(c.m_changeColorDuration + 0.05);
        if (s.preset) {
            const ColorPreset& p = presets[static_cast<std::size_t>(*s.preset)];
            expected = p.mainColor;
            EXPECT_EQ(colors.events, (std::vector<glm::vec4>{p.mainColor})) << "take " << s.take;
            EXPECT_EQ(mount->GetColor("_ShadowColor"), p.shadowColor) << "take " << s.take;
            EXPECT_EQ(mount->GetColor("_SpecularColor"), p.specularColor) << "take " << s.take;
            EXPECT_EQ(c.m_deathParticleSystem->startColor, p.mainColor);
        } else {
            EXPECT_TRUE(colors.events.empty()) << "take " << s.take << ": the colour already worn";
        }
        EXPECT_EQ(mount->GetColor("_Color"), expected) << "take " << s.take;
        // The index is stored as taken, not reduced to its slot: after take 4 it reads 4, not 1.
        EXPECT_EQ(static_cast<int>(c.ColorIndex()), s.take);
        // The burst and the haptic come every time.
        EXPECT_EQ(haptics.playedCount(engine::HapticTypes::SoftImpact), softBefore + 1);
        EXPECT_EQ(c.m_colorChangeParticleSystem->startColor, presets[static_cast<std::size_t>(s.take % 3)].mainColor);
    }
    EXPECT_GT(c.m_colorChangeParticleSystem->particleCount(), 0);
    // Each animal has its own skin: the dog above the mount keeps its colour.
    EXPECT_NE(secondDog, mount);
    EXPECT_EQ(secondDog->GetColor("_Color"), dogColor);
}

TEST(Character, FeverLookFadesInAndOutOverHalfASecond) {
    StackFixture f;
    ::Character& c = f.character();
    const ThemeProfile& theme = Theme(f);
    ASSERT_GE(theme.feverColors.skyBoxColors.size(), 3u);
    ASSERT_EQ(theme.planeType, ThemeProfile::PlaneType::HorizontalFog);
    const engine::MaterialPtr mount = ModelMaterial(c);
    // Looks up the skybox at each call, because the one in use during a fever need not be the
    // theme's own material; the theme's is checked separately for staying unchanged.
    auto sky = [] { return engine::RenderSettings::skybox->GetColor("_SkyColor"); };
    const glm::vec4 themeSky = theme.skybox->GetColor("_SkyColor");
    PlaneGenerator* plane = f.level().plane.get();
    ASSERT_NE(plane, nullptr);
    // The ground's tint sits in the renderer's property block, not in the plane material, which is
    // why the material can still supply the normal colour at the end.
    auto groundColor = [plane] { return plane->meshRenderer()->propertyBlock().FindColor("_Color"); };

    c.SetFever(true);
    EXPECT_TRUE(c.Fever());
    EXPECT_TRUE(c.m_feverCollider->enabled());
    // Halfway through the half second the value must lie strictly between 0 and 1, which rules out
    // a look that snaps on. The next wait brings the total to 0.55 s, just past the end.
    f.h.Seconds(0.25);
    EXPECT_GT(mount->GetFloat("_Fever"), 0.0f);
    EXPECT_LT(mount->GetFloat("_Fever"), 1.0f);
    f.h.Seconds(0.3);
    EXPECT_FLOAT_EQ(mount->GetFloat("_Fever"), 1.0f);
    EXPECT_EQ(sky(), theme.feverColors.skyBoxColors[0]);
    EXPECT_EQ(engine::RenderSettings::fogColor, theme.feverColors.fogColor);
    EXPECT_EQ(groundColor(), theme.feverColors.waterColors[0]);
    // The theme's own materials keep the colours to come back to.
    EXPECT_EQ(theme.skybox->GetColor("_SkyColor"), themeSky);

    // A second "on" changes nothing.
    c.SetFever(true);
    // No tween means the repeated call started no new fade, which would otherwise begin again from
    // some lower value.
    EXPECT_FALSE(c.feverTween());
    f.h.Frames(2);
    EXPECT_FLOAT_EQ(mount->GetFloat("_Fever"), 1.0f);

    // Off: the look stays on through the fade-out.
    c.SetFever(false);
    // The wide collider goes off at once, while Fever() stays true until the fade-out has ended.
    // Code that asks Fever() therefore still gets yes for about half a second after the switch.
    EXPECT_FALSE(c.m_feverCollider->enabled());
    f.h.Seconds(0.25);
    EXPECT_TRUE(c.Fever());
    f.h.Seconds(0.3);
    EXPECT_FALSE(c.Fever());
    EXPECT_FLOAT_EQ(mount->GetFloat("_Fever"), 0.0f);
    EXPECT_EQ(sky(), themeSky);
    EXPECT_EQ(engine::RenderSettings::fogColor, theme.fogColor);
    EXPECT_EQ(groundColor(), theme.planeMaterial->GetColor("_Color"));
    // A second "off" after the fade-out changes nothing either.
    c.SetFever(false);
    EXPECT_FALSE(c.feverTween());
}

TEST(Character, AFeverGathersAnimalsFromFurtherAwayButMeetsTrapsOnlyWithTheRunner) {
    // An animal and a death zone a little ahead, each well out of the runner's own reach to a side.
    for (bool fever : {false, true}) {
        SCOPED_TRACE(fever ? "fever" : "no fever");
        // A fresh game for each pass, so the animal gathered in one cannot change the tower of the
        // other.
        StackFixture f;
        f.gm().StartGame();
        f.h.Frames(1);
        f.character().SetFever(fever);
        const engine::Transform& at = *f.character().transform();
        // Two radii to the side keeps both objects off the runner's own path. The zone goes to the
        // left and the cat to the right, at the same distance ahead, so both are met in the same
        // stretch of running.
        const float side = 2.0f * f.runner().radius();
        engine::GameObject* zone = engine::GameObject::Create("Zone", f.level().transform());
        zone->transform()->SetPosition(at.position() + at.forward() * 4.0f - at.right() * side);
        zone->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        zone->AddComponent<Quillo::DeathZone>();
        f.Spawn(Animal::cat, at.position() + at.forward() * 4.0f + at.right() * side);
        const std::size_t before = f.tower().size();
        f.h.Seconds(0.5);
        // Holds in both passes: the fever's wider reach takes in the cat but must not set off the
        // death zone on the other side.
        EXPECT_FALSE(f.runner().isDead());
        EXPECT_EQ(f.tower().size(), before + (fever ? 1 : 0));
    }
}

TEST(Character, ColourAndFeverReachTheNewMountAfterACrush) {
    StackFixture f;
    // Set before the cow arrives, so that joining and crushing both fit into the 0.8 s wait below.
    f.h.content.config->game.crushDuration = 0.1f;
    ::Character& c = f.character();
    const engine::MaterialPtr oldMount = ModelMaterial(c);
    const glm::vec4 oldColor = oldMount->GetColor("_Color");
    // Spawned at the origin, where the idle runner stands, so it joins without a run and ends up
    // as the mount.
    AnimalStackPart* cow = f.Spawn(Animal::cow);
    f.h.Seconds(0.8);
    ASSERT_EQ(c.mount(), cow->gameObject());
    // The rider sits on the new mount's seat.
    const glm::vec3 seat = cow->transform()->Find("Model/Seat")->position();
    EXPECT_LT(glm::distance(c.body()->parent()->position(), seat), 1e-3f);
    // A seat height well above the ground shows that the match above is not just two transforms
    // both left at the origin.
    EXPECT_GT(seat.y, 1.5f);
    const engine::MaterialPtr newMount = ModelMaterial(c);
    ASSERT_NE(newMount, oldMount);
    EXPECT_EQ(cow->GetComponentInChildren<engine::MeshRenderer>()->sharedMaterial(), newMount);

    // Both calls come after the mount change, so they must reach the cow's material. The old
    // mount's material, held since before the crush, must show neither the new colour nor the
    // fever.
    c.ColorPortalTaken(2);
    c.SetFever(true);
    f.h.Seconds(0.6);
    EXPECT_EQ(newMount->GetColor("_Color"), Theme(f).colorTheme.colorPresets[2].mainColor);
    EXPECT_FLOAT_EQ(newMount->GetFloat("_Fever"), 1.0f);
    EXPECT_EQ(oldMount->GetColor("_Color"), oldColor);
    EXPECT_FLOAT_EQ(oldMount->GetFloat("_Fever"), 0.0f);
}

TEST(Character, DeathHidesTheBodyAndReviveShowsIt) {
    StackFixture f;
    ::Character& c = f.character();
    ASSERT_TRUE(c.m_body);
    f.gm().StartGame();
    f.h.Frames(2);

    // The death and the revival go through the runner, which passes them on to the character; the
    // character's own Kill is called just to show that a repeat is harmless to the state.
    f.runner().Kill(true);
    EXPECT_FALSE(c.IsAlive());
    EXPECT_FALSE(c.m_body->activeSelf());
    EXPECT_TRUE(c.m_deathParticleSystem->isPlaying());
    c.Kill();  // already dead: nothing more
    EXPECT_FALSE(c.IsAlive());

    f.runner().Revive();
    EXPECT_TRUE(c.IsAlive());
    EXPECT_TRUE(c.m_body->activeSelf());

    // The delay ends somewhere between the two checks: still alive after three frames, dead after
    // six.
    c.DelayKill();
    f.h.Frames(3);  // 0.05 s
    EXPECT_TRUE(c.IsAlive());
    f.h.Frames(3);  // 0.1 s
    EXPECT_FALSE(c.IsAlive());
}

// Killed by a trap, the rider bursts where it sat, on top of its mount, in the runner's colour,
// and the view gives a short hard shake.
TEST(Character, DeathBurstsInTheRunnersColourAboveTheMountAndShakesTheView) {
    StackFixture f;
    ::Character& c = f.character();
    f.gm().StartGame();
    f.h.Seconds(0.5);
    c.ColorPortalTaken(2);
    f.h.Seconds(0.5);
    // A still view before the hit, so the amplitude measured later can come from the death alone.
    EXPECT_EQ(f.ShakeAmplitude(), 0.0f);
    // Both positions are read while the rider is alive, since the burst must be compared with the
    // seat as it was at the moment of death.
    const glm::vec3 seat = c.m_body->transform()->position();
    const glm::vec3 mount = c.mount()->transform()->position();
    ASSERT_GT(seat.y, mount.y + 0.5f) << "the rider sits on the mount's back";

    f.runner().OnHitObstacle();
    ASSERT_FALSE(c.IsAlive());
    engine::ParticleSystem& burst = *c.m_deathParticleSystem;
    EXPECT_TRUE(burst.isPlaying());
    EXPECT_GT(burst.transform()->position().y, seat.y + 0.5f);
    // Height is left out here because the line above has checked it; this one asks that the burst
    // is straight over the seat, within 0.3.
    EXPECT_LT(glm::distance(glm::vec2(burst.transform()->position().x, burst.transform()->position().z),
                            glm::vec2(seat.x, seat.z)),
              0.3f);
    EXPECT_EQ(burst.startColor, Theme(f).colorTheme.colorPresets[2].mainColor);
    // The shake is read one frame after the hit, then again 0.6 s later, when it must be back to
    // exactly zero.
    f.h.Frames(1);
    EXPECT_GT(f.ShakeAmplitude(), 1.0f);
    f.h.Seconds(0.6);
    EXPECT_EQ(f.ShakeAmplitude(), 0.0f) << "a short shake";
}

TEST(Character, AnAnimalWithoutABodyCannotBecomeTheMount) {
    StackFixture f;
    ::Character& c = f.character();
    engine::GameObject* mount = c.mount();
    engine::GameObject* prop = engine::GameObject::Create("Prop", f.level().transform());
    // Must be in place before the calls whose message it counts.
    engine::LogCapture log;
    c.SetNewPlayerAnimal(prop, false);
    // A null animal is refused as well and the mount stays, while the count below remains at the
    // single message for the prop.
    c.SetNewPlayerAnimal(nullptr, false);
    EXPECT_EQ(c.mount(), mount);
    EXPECT_EQ(log.Count("Prop has no Rigidbody"), 1);
}

TEST(Character, PlaysItsSoundsThroughTheSoundManager) {
    StackFixture f;
    ::Character& c = f.character();
    const Quillo::SoundManager& sounds = *Quillo::SoundManager::Instance();
    // A role that has not been played this level has no entry in the map, so a missing one reads
    // as 0.
    auto played = [&sounds](const char* role) {
        const auto it = sounds.playedThisLevel().find(role);
        return it == sounds.playedThisLevel().end() ? 0 : it->second;
    };

    // A colour portal chimes even in the colour already worn.
    const int colour = played("colorChange");
    c.ColorPortalTaken(1);
    c.ColorPortalTaken(1);
    EXPECT_EQ(played("colorChange"), colour + 2);

    // Pickups in a row go through the queue: one at once, the rest spaced out.
    const int collect = played("collectRight");
    // Three pickups in the same frame: one sound is heard at once and the other two must follow
    // within 0.2 s, so none is dropped.
    for (int i = 0; i < 3; ++i) c.CollectGeneric(Quillo::GenericCollectible::CollectibleType::Type1, 1);
    EXPECT_EQ(played("collectRight"), collect + 1);
    f.h.Seconds(0.2);
    EXPECT_EQ(played("collectRight"), collect + 3);

    // The fever sound plays as the look comes on, once.
    c.SetFever(true);
    c.SetFever(true);
    // Compared with plain 1, not with a baseline, so this also requires that no fever sound came
    // during the boot.
    EXPECT_EQ(played("fever"), 1);
    c.SetFever(false);
    EXPECT_EQ(played("fever"), 1);

    // Running, the mount's strides land footsteps, a few a second; the idle runner is quiet.
    f.h.Seconds(1.0);
    EXPECT_EQ(played("footStep"), 0);
    f.gm().StartGame();
    f.h.Seconds(2.0);
    // Over 2 s the bounds allow 3 to 7 steps a second, wide enough not to tie the test to an exact
    // stride.
    EXPECT_GE(played("footStep"), 6);
    EXPECT_LE(played("footStep"), 14);
}
