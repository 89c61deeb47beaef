/*
 * Builds the wearable items and particle effects and registers them as templates. Each builder
 * receives a root object and hangs its parts on it in the runner's body coordinates, y up and +z
 * to the front. Hats are plain parts, outfits add an OutfitLook with changes to the runner's own
 * parts, and effects go through an FxLook that sets up a child emitter. A table pairs icon names
 * with builders, and the registration at the end turns each pair into a template.
 */
#include "content/items/ItemModels.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "content/items/OutfitLook.h"
#include "content/player/Primitives.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"

namespace Quillo::Content {

namespace {

namespace P = Primitives;
using engine::GameObject;
using engine::Transform;
using glm::vec3;
using glm::vec4;
using P::Shape;

// Every item draws shared meshes; each part has its own material per colour.
P::Detail ItemDetail(Shape shape, float /*a*/, float /*b*/) {
    // Both float arguments go unread, so the shape alone decides: a tiny gem gets the same {16,
    // 10} as a whole dome. Boxes take the default.
    switch (shape) {
        case Shape::Sphere:
            return {16, 10};
        case Shape::Cylinder:
        case Shape::Cone:
            return {20, 0};
        default:
            return {};
    }
}
const P::ModelKit kit("Item", ItemDetail, P::ModelKit::Naming::PerPart);

// Hats and outfits share these, so a new kRed changes hat bands, sashes and capes together.
const vec4 kGold{1.0f, 0.78f, 0.18f, 1};
const vec4 kRed{0.88f, 0.16f, 0.18f, 1};
const vec4 kWhite{0.96f, 0.96f, 0.97f, 1};
const vec4 kBlack{0.12f, 0.12f, 0.15f, 1};
const vec4 kBrown{0.45f, 0.30f, 0.17f, 1};

// ---- hats: on the head (centre 1.63, radius 0.23) ------------------------------------------------

void Cap(GameObject& r, const vec4& crown, const vec4& brim) {
    Transform* t = r.transform();
    // Squashed to 0.25 * 0.62 = 0.155 high, the dome tops out at 1.875, just over the head's top
    // at 1.63 + 0.23 = 1.86.
    kit.Part(t, "CapTop", kit.Sphere(0.25f), crown, {0, 1.72f, 0}, {}, {1.0f, 0.62f, 1.0f});
    // The stretched disc runs from about z 0.01 to 0.39; the dome covers it up to 0.25, and what
    // is left shows as the peak.
    kit.Part(t, "CapBrim", kit.Cylinder(0.16f, 0.03f), brim, {0, 1.72f, 0.2f}, {}, {1.0f, 1.0f, 1.2f});
}

void StrawHat(GameObject& r) {
    Transform* t = r.transform();
    const vec4 straw{0.95f, 0.82f, 0.48f, 1};
    kit.Part(t, "StrawBrim", kit.Cylinder(0.42f, 0.03f), straw, {0, 1.79f, 0});
    kit.Part(t, "StrawCrown", kit.Cylinder(0.2f, 0.17f), straw, {0, 1.88f, 0});
    // The band is 0.005 wider than the crown; at an equal radius the two surfaces would coincide
    // and flicker.
    kit.Part(t, "StrawBand", kit.Cylinder(0.205f, 0.05f), kRed, {0, 1.83f, 0});
}

void TopHat(GameObject& r) {
    Transform* t = r.transform();
    kit.Part(t, "TopBrim", kit.Cylinder(0.32f, 0.03f), kBlack, {0, 1.81f, 0});
    // Centred at 2.02 and 0.42 tall, it starts at 1.81, inside the brim, so no gap shows between
    // them.
    kit.Part(t, "TopCrown", kit.Cylinder(0.2f, 0.42f), kBlack, {0, 2.02f, 0});
    kit.Part(t, "TopBand", kit.Cylinder(0.205f, 0.07f), kRed, {0, 1.86f, 0});
}

void Crown(GameObject& r) {
    Transform* t = r.transform();
    kit.Part(t, "CrownRing", kit.Cylinder(0.22f, 0.14f), kGold, {0, 1.84f, 0});
    for (int i = 0; i < 6; ++i) {
        // Sine goes to x and cosine to z, so point 0 faces the front and point 1, at 60 degrees,
        // lands at about x 0.17, z 0.10.
        const float a = glm::radians(60.0f * static_cast<float>(i));
        kit.Part(t, "CrownPoint", kit.Cone(0.06f, 0.16f), kGold, {0.2f * std::sin(a), 1.98f, 0.2f * std::cos(a)});
        // At 0.225 the gem centres lie just outside the 0.22 ring, so about half of each shows.
        // Even ones are blue, which puts a blue gem at the front.
        kit.Part(t, "CrownGem", kit.Sphere(0.035f), i % 2 ? kRed : vec4(0.2f, 0.5f, 1.0f, 1), {0.225f * std::sin(a), 1.84f, 0.225f * std::cos(a)});
    }
}

void Viking(GameObject& r) {
    Transform* t = r.transform();
    const vec4 iron{0.62f, 0.64f, 0.70f, 1};
    const vec4 ivory{0.98f, 0.94f, 0.82f, 1};
    kit.Part(t, "VikingDome", kit.Sphere(0.255f), iron, {0, 1.72f, 0}, {}, {1, 0.82f, 1});
    kit.Part(t, "VikingBand", kit.Cylinder(0.26f, 0.06f), kBrown, {0, 1.69f, 0});
    // The opposite roll angles lean the two horn tips outwards, away from the dome.
    kit.Part(t, "VikingHornL", kit.Cone(0.07f, 0.3f), ivory, {-0.3f, 1.88f, 0}, {0, 0, 55});
    kit.Part(t, "VikingHornR", kit.Cone(0.07f, 0.3f), ivory, {0.3f, 1.88f, 0}, {0, 0, -55});
}

void PartyHat(GameObject& r) {
    Transform* t = r.transform();
    kit.Part(t, "PartyCone", kit.Cone(0.17f, 0.44f), {1.0f, 0.35f, 0.65f, 1}, {0, 2.0f, 0});
    // The cone has narrowed to a radius of about 0.10 at this height, so a 0.12 ring stands clear
    // of it.
    kit.Part(t, "PartyStripe", kit.Cylinder(0.12f, 0.04f), {0.3f, 0.85f, 1.0f, 1}, {0, 1.97f, 0});
    kit.Part(t, "PartyPom", kit.Sphere(0.07f), {1.0f, 0.9f, 0.2f, 1}, {0, 2.23f, 0});
}

void ChefHat(GameObject& r) {
    Transform* t = r.transform();
    kit.Part(t, "ChefBand", kit.Cylinder(0.2f, 0.2f), kWhite, {0, 1.88f, 0});
    // Flattened to 0.27 * 0.7 = 0.189, the puff reaches down to about 1.85 and swallows the band's
    // top edge at 1.98.
    kit.Part(t, "ChefPuff", kit.Sphere(0.27f), kWhite, {0, 2.04f, 0}, {}, {1, 0.7f, 1});
}

void GoldenHelmet(GameObject& r) {
    Transform* t = r.transform();
    kit.Part(t, "HelmDome", kit.Sphere(0.265f), kGold, {0, 1.7f, 0}, {}, {1, 0.9f, 1});
    kit.Part(t, "HelmCrest", kit.Box({0.06f, 0.16f, 0.46f}), kRed, {0, 1.98f, -0.02f});
    kit.Part(t, "HelmGuard", kit.Box({0.05f, 0.2f, 0.05f}), kGold, {0, 1.62f, 0.25f});
}

void WizardHat(GameObject& r) {
    Transform* t = r.transform();
    const vec4 purple{0.42f, 0.25f, 0.78f, 1};
    kit.Part(t, "WizardBrim", kit.Cylinder(0.34f, 0.03f), purple, {0, 1.81f, 0});
    kit.Part(t, "WizardCone", kit.Cone(0.22f, 0.62f), purple, {0, 2.12f, -0.02f}, {-8, 0, 0});
    kit.Part(t, "WizardStarA", kit.Sphere(0.05f), {1.0f, 0.9f, 0.3f, 1}, {0.09f, 2.02f, 0.16f});
    kit.Part(t, "WizardStarB", kit.Sphere(0.035f), {1.0f, 0.9f, 0.3f, 1}, {-0.08f, 2.18f, 0.1f});
}

void CowboyHat(GameObject& r) {
    Transform* t = r.transform();
    const vec4 leather{0.62f, 0.40f, 0.22f, 1};
    kit.Part(t, "CowboyBrim", kit.Cylinder(0.4f, 0.03f), leather, {0, 1.8f, 0}, {}, {1.15f, 1, 1});
    kit.Part(t, "CowboyCrown", kit.Cylinder(0.19f, 0.22f), leather, {0, 1.92f, 0}, {}, {1, 1, 1.1f});
    // The band needs the crown's 1.1 stretch too: the crown is 0.209 deep at front and back, and
    // an unstretched 0.195 band would vanish inside it there.
    kit.Part(t, "CowboyBand", kit.Cylinder(0.195f, 0.05f), kBlack, {0, 1.85f, 0}, {}, {1, 1, 1.1f});
}

void PropellerCap(GameObject& r) {
    // Builds on the plain cap, so a change to the height of Cap's dome must be matched by the
    // stick, whose foot at 1.86 sits just inside the dome's top at 1.875.
    Cap(r, {0.95f, 0.3f, 0.25f, 1}, {0.25f, 0.45f, 0.95f, 1});
    Transform* t = r.transform();
    kit.Part(t, "PropStick", kit.Cylinder(0.02f, 0.12f), kBlack, {0, 1.92f, 0});
    kit.Part(t, "PropBladeA", kit.Box({0.52f, 0.02f, 0.08f}), {1.0f, 0.85f, 0.2f, 1}, {0, 1.98f, 0}, {0, 20, 0});
    // Set at a right angle to the first blade (110 - 20) and raised by 0.005, so that the crossing
    // faces do not share a plane and flicker.
    kit.Part(t, "PropBladeB", kit.Box({0.52f, 0.02f, 0.08f}), {0.3f, 0.85f, 0.45f, 1}, {0, 1.985f, 0}, {0, 110, 0});
}

// ---- outfits: tints of the runner's parts and pieces of their own ----------------------------

struct OutfitColors {
    // Outfits fill these by position, so the order matters: swapping two fields would compile and
    // silently recolour the runner.
    vec4 shirt, pants, shoes, hands;
};

// Adds the look and lists a tint for each of ten body parts by its path in the runner's model; a
// renamed part there needs the same change here. The look belongs to r, and the pointer is
// returned so that a caller can add hidden parts or attached pieces.
OutfitLook* Outfit(GameObject& r, const OutfitColors& c) {
    auto* look = r.AddComponent<OutfitLook>();
    for (const char* p : {"Torso", "ArmL/Segment", "ArmR/Segment"}) look->tints.push_back({p, c.shirt});
    for (const char* p : {"Hips", "LegL/Segment", "LegR/Segment"}) look->tints.push_back({p, c.pants});
    for (const char* p : {"LegL/End", "LegR/End"}) look->tints.push_back({p, c.shoes});
    for (const char* p : {"ArmL/End", "ArmR/End"}) look->tints.push_back({p, c.hands});
    return look;
}
const vec4 kSkin{1.0f, 0.80f, 0.62f, 1};

void Farmer(GameObject& r) {
    const vec4 denim{0.25f, 0.42f, 0.72f, 1};
    Outfit(r, {{0.82f, 0.22f, 0.2f, 1}, denim, kBrown, kSkin});
    Transform* t = r.transform();
    kit.Part(t, "Bib", kit.Box({0.34f, 0.3f, 0.06f}), denim, {0, 1.12f, 0.24f});
    kit.Part(t, "StrapL", kit.Box({0.06f, 0.36f, 0.04f}), denim, {-0.12f, 1.34f, 0.25f}, {8, 0, 0});
    kit.Part(t, "StrapR", kit.Box({0.06f, 0.36f, 0.04f}), denim, {0.12f, 1.34f, 0.25f}, {8, 0, 0});
}

void Explorer(GameObject& r) {
    Outfit(r, {{0.78f, 0.68f, 0.46f, 1}, {0.46f, 0.34f, 0.2f, 1}, kBrown, kSkin});
    Transform* t = r.transform();
    kit.Part(t, "Belt", kit.Cylinder(0.275f, 0.07f), kBrown, {0, 0.98f, 0});
    kit.Part(t, "Satchel", kit.Box({0.12f, 0.2f, 0.22f}), {0.55f, 0.4f, 0.22f, 1}, {0.3f, 0.95f, 0});
    // Turned 90 degrees about x, the flat disc faces forwards instead of up.
    kit.Part(t, "Compass", kit.Cylinder(0.05f, 0.02f), kGold, {0.12f, 1.28f, 0.25f}, {90, 0, 0});
}

void Astronaut(GameObject& r) {
    const vec4 suit{0.94f, 0.95f, 0.98f, 1};
    auto* look = Outfit(r, {suit, suit, {0.55f, 0.58f, 0.65f, 1}, suit});
    // The tanks take the place on the runner's back, so the usual backpack is listed as hidden.
    look->hidden.push_back("Backpack");
    Transform* t = r.transform();
    kit.Part(t, "TankL", kit.Cylinder(0.09f, 0.46f), {0.62f, 0.65f, 0.72f, 1}, {-0.1f, 1.18f, -0.32f});
    kit.Part(t, "TankR", kit.Cylinder(0.09f, 0.46f), {0.62f, 0.65f, 0.72f, 1}, {0.1f, 1.18f, -0.32f});
    kit.Part(t, "ChestPanel", kit.Box({0.2f, 0.14f, 0.05f}), {0.25f, 0.45f, 0.95f, 1}, {0, 1.2f, 0.26f});
    // The panel's front lies at 0.285 and the light's centre at 0.29, so roughly half the bead
    // stands out.
    kit.Part(t, "ChestLight", kit.Sphere(0.03f), kRed, {0.06f, 1.22f, 0.29f});
}

void Knight(GameObject& r) {
    const vec4 steel{0.72f, 0.74f, 0.80f, 1};
    auto* look = Outfit(r, {steel, {0.35f, 0.36f, 0.42f, 1}, {0.35f, 0.36f, 0.42f, 1}, steel});
    Transform* t = r.transform();
    kit.Part(t, "Tabard", kit.Box({0.3f, 0.5f, 0.04f}), kRed, {0, 1.05f, 0.27f});
    kit.Part(t, "Cross", kit.Box({0.06f, 0.22f, 0.02f}), kGold, {0, 1.12f, 0.3f});
    // The pads are built at the origin, not in body coordinates like the other parts, because each
    // is paired with an arm through the look's pieces. Without that pairing they would lie at the
    // root's own origin.
    GameObject* padL = kit.Part(t, "PauldronL", kit.Sphere(0.13f), steel, {0, 0, 0}, {}, {1, 0.7f, 1});
    GameObject* padR = kit.Part(t, "PauldronR", kit.Sphere(0.13f), steel, {0, 0, 0}, {}, {1, 0.7f, 1});
    look->pieces.push_back({"ArmL", padL});
    look->pieces.push_back({"ArmR", padR});
}

void Ninja(GameObject& r) {
    Outfit(r, {kBlack, kBlack, kBlack, kBlack});
    Transform* t = r.transform();
    kit.Part(t, "Sash", kit.Cylinder(0.28f, 0.08f), kRed, {0, 0.98f, 0});
    kit.Part(t, "SashKnot", kit.Box({0.1f, 0.18f, 0.04f}), kRed, {0.1f, 0.88f, 0.27f}, {0, 0, 20});
    // Slightly wider than the head's 0.23 radius, so the band shows all the way round.
    kit.Part(t, "Headband", kit.Cylinder(0.24f, 0.05f), kRed, {0, 1.68f, 0});
}

void Diver(GameObject& r) {
    const vec4 yellow{0.98f, 0.80f, 0.12f, 1};
    auto* look = Outfit(r, {yellow, kBlack, kBlack, kBlack});
    look->hidden.push_back("Backpack");
    Transform* t = r.transform();
    kit.Part(t, "AirTankL", kit.Cylinder(0.1f, 0.5f), yellow, {-0.11f, 1.16f, -0.33f});
    kit.Part(t, "AirTankR", kit.Cylinder(0.1f, 0.5f), yellow, {0.11f, 1.16f, -0.33f});
    // Tilted 60 degrees, the 0.4 long hose climbs from y 1.32 at z -0.27 to y 1.52 at z 0.07, from
    // the tanks over the shoulder.
    kit.Part(t, "Hose", kit.Cylinder(0.025f, 0.4f), kBlack, {0.2f, 1.42f, -0.1f}, {60, 0, 0});
}

void King(GameObject& r) {
    const vec4 purple{0.48f, 0.18f, 0.62f, 1};
    Outfit(r, {purple, kGold, kBrown, kSkin});
    Transform* t = r.transform();
    kit.Part(t, "Cape", kit.Box({0.62f, 1.0f, 0.04f}), kRed, {0, 1.0f, -0.36f}, {-8, 0, 0});
    kit.Part(t, "Collar", kit.Cylinder(0.3f, 0.09f), kWhite, {0, 1.45f, 0});
    kit.Part(t, "RoyalBelt", kit.Cylinder(0.275f, 0.07f), kGold, {0, 0.98f, 0});
}

void Doctor(GameObject& r) {
    Outfit(r, {kWhite, {0.55f, 0.75f, 0.9f, 1}, kWhite, kSkin});
    Transform* t = r.transform();
    kit.Part(t, "CoatTail", kit.Box({0.58f, 0.36f, 0.5f}), kWhite, {0, 0.82f, 0}, {}, {1, 1, 1});
    kit.Part(t, "Stethoscope", kit.Cylinder(0.03f, 0.3f), {0.3f, 0.32f, 0.38f, 1}, {0.1f, 1.25f, 0.26f}, {0, 0, 15});
    kit.Part(t, "Pocket", kit.Box({0.1f, 0.08f, 0.02f}), {0.2f, 0.5f, 0.9f, 1}, {-0.12f, 1.28f, 0.27f});
}

void Pirate(GameObject& r) {
    Outfit(r, {kWhite, {0.32f, 0.22f, 0.14f, 1}, kBlack, kSkin});
    Transform* t = r.transform();
    // Each half spans 0.08 to 0.22 from the middle, which leaves a 0.16 wide strip of white shirt
    // between them.
    kit.Part(t, "VestL", kit.Box({0.14f, 0.46f, 0.05f}), kBlack, {-0.15f, 1.16f, 0.25f});
    kit.Part(t, "VestR", kit.Box({0.14f, 0.46f, 0.05f}), kBlack, {0.15f, 1.16f, 0.25f});
    kit.Part(t, "PirateSash", kit.Cylinder(0.28f, 0.1f), kRed, {0, 0.96f, 0});
    kit.Part(t, "Buckle", kit.Box({0.1f, 0.08f, 0.03f}), kGold, {0, 0.96f, 0.28f});
}

void Superhero(GameObject& r) {
    const vec4 blue{0.18f, 0.36f, 0.9f, 1};
    Outfit(r, {blue, kRed, kRed, blue});
    Transform* t = r.transform();
    kit.Part(t, "HeroCape", kit.Box({0.6f, 1.05f, 0.04f}), kRed, {0, 1.0f, -0.36f}, {-10, 0, 0});
    // The 45 degree roll stands the box on a corner, as a diamond.
    kit.Part(t, "Emblem", kit.Box({0.18f, 0.16f, 0.04f}), {1.0f, 0.85f, 0.15f, 1}, {0, 1.24f, 0.27f}, {0, 0, 45});
    kit.Part(t, "HeroBelt", kit.Cylinder(0.275f, 0.06f), {1.0f, 0.85f, 0.15f, 1}, {0, 0.98f, 0});
}

// ---- effects: trails left in the world, auras carried around the body --------------------------

struct FxLook {
    // The table fills these by position, so a new field belongs at the end; inserted earlier, it
    // would shift the values of existing entries.
    std::vector<vec3> colors;   // over the particle's life
    vec4 startColor{1.0f};
    vec4 startColorMax{1.0f};
    engine::MinMaxFloat size{0.2f};
    engine::MinMaxFloat lifetime{0.6f};
    engine::MinMaxFloat speed{0.3f};
    float rate = 30;
    float gravity = 0;
    bool aura = false;
    // Size at the end of life as a multiple of the starting size: 0.3 shrinks a particle, while
    // smoke's 2.0 doubles it.
    float endSize = 0.3f;
};

void Effect(GameObject& r, const FxLook& f) {
    // The icon studio looks for a child called "Aura" to choose its framing, so the name matters
    // beyond this function.
    GameObject* go = GameObject::Create(f.aura ? "Aura" : "Trail", r.transform());
    // An aura is centred on the body; a trail starts low and behind the runner.
    go->transform()->SetLocalPosition(f.aura ? vec3(0, 1.0f, 0) : vec3(0, 0.35f, -0.35f));
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->looping = true;
    ps->duration = 1.0f;
    ps->rateOverTime = f.rate;
    ps->startLifetime = f.lifetime;
    ps->startSpeed = f.speed;
    ps->startSize = f.size;
    ps->startColor = f.startColor;
    ps->startColorMax = f.startColorMax;
    // Equal colours need no random blend. Bubbles alone set two, which varies their opacity
    // between 0.8 and 1.
    ps->randomBetweenTwoColors = f.startColor != f.startColorMax;
    ps->gravityModifier = f.gravity;
    ps->shape = engine::ParticleShape::Sphere;
    ps->shapeRadius = f.aura ? 0.75f : 0.18f;
    // A trail stays where it was left; an aura travels with the runner.
    ps->simulationSpace = f.aura ? engine::ParticleSimulationSpace::Local : engine::ParticleSimulationSpace::World;
    // Well above what the table needs: rainbow, the densest, keeps about 70 * 0.8 = 56 alive, or
    // 112 at the icon studio's 2.5 times rate.
    ps->maxParticles = 200;
    std::vector<engine::GradientColorKey> keys;
    for (std::size_t i = 0; i < f.colors.size(); ++i) {
        // Spreads the colours evenly over the life: six give keys at 0, 0.2, 0.4 and so on to 1. A
        // single colour goes to 0, which avoids dividing by zero.
        keys.push_back({f.colors[i], f.colors.size() > 1 ? static_cast<float>(i) / static_cast<float>(f.colors.size() - 1) : 0.0f});
    }
    // With no colours given, white leaves the start colour as it is.
    if (keys.empty()) keys.push_back({vec3(1.0f), 0.0f});
    ps->colorOverLifetimeEnabled = true;
    // Opacity rises from zero over the first 15% of life, holds until 60% and fades to zero, so
    // particles neither pop in nor cut out. With a 0.8 s life, full opacity lasts from 0.12 s to
    // 0.48 s.
    ps->colorOverLifetime = engine::Gradient(keys, {{0.0f, 0.0f}, {1.0f, 0.15f}, {1.0f, 0.6f}, {0.0f, 1.0f}});
    ps->sizeOverLifetimeEnabled = true;
    ps->sizeOverLifetime = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, f.endSize);
}

// Leaves the root without children on purpose: the icon studio takes a childless effect as the cue
// to draw its "none" mark.
void NoTrail(GameObject&) {}

// An aura: particles drifting around the body, rising (negative gravity) or settling.
void Aura(GameObject& r, std::vector<vec3> colors, engine::MinMaxFloat size, float rate, float gravity) {
    // The list stops at rate; gravity and the aura flag are set by name below, and endSize keeps
    // its default of 0.3.
    FxLook f{std::move(colors), vec4(1), vec4(1), size, {0.7f, 1.1f}, {0.1f, 0.3f}, rate};
    f.aura = true;
    f.gravity = gravity;
    Effect(r, f);
}

struct Entry {
    const char* icon;
    std::function<void(GameObject&)> build;
};

// Plain functions serve where a builder needs no arguments, lambdas where it does. The sparkles
// lambda copies w, because it outlives this call. The "skin-runner" entry adds a look without
// tints, hidden parts or pieces.
std::vector<Entry> Entries() {
    const vec3 w(1.0f);
    return {
        // hats
        {"cap", [](GameObject& r) { Cap(r, {0.18f, 0.78f, 0.72f, 1}, {0.18f, 0.78f, 0.72f, 1}); }},
        {"straw-hat", StrawHat},
        {"top-hat", TopHat},
        {"crown", Crown},
        {"viking", Viking},
        {"party-hat", PartyHat},
        {"chef-hat", ChefHat},
        {"golden-helmet", GoldenHelmet},
        {"wizard-hat", WizardHat},
        {"cowboy-hat", CowboyHat},
        {"propeller-cap", PropellerCap},
        // outfits
        {"skin-runner", [](GameObject& r) { r.AddComponent<OutfitLook>(); }},
        {"skin-farmer", Farmer},
        {"skin-explorer", Explorer},
        {"skin-astronaut", Astronaut},
        {"skin-knight", Knight},
        {"skin-ninja", Ninja},
        {"skin-diver", Diver},
        {"skin-king", King},
        {"skin-doctor", Doctor},
        {"skin-pirate", Pirate},
        {"skin-superhero", Superhero},
        // trails and auras
        {"trail-none", NoTrail},
        {"trail-sparkles",
         [w](GameObject& r) { Effect(r, {{w, {1.0f, 0.95f, 0.6f}}, vec4(1), vec4(1), {0.08f, 0.18f}, {0.35f, 0.6f}, {0.2f, 0.6f}, 45}); }},
        {"trail-hearts",
         [](GameObject& r) {
             Effect(r, {{{1.0f, 0.4f, 0.6f}, {0.95f, 0.15f, 0.35f}}, vec4(1), vec4(1), {0.18f, 0.28f}, {0.6f, 0.9f}, {0.2f, 0.4f}, 16, -0.05f});
         }},
        {"trail-rainbow",
         [](GameObject& r) {
             // Many slow particles that barely shrink overlap into a ribbon. The aura flag is
             // spelled out as false just to reach endSize behind it.
             Effect(r, {{{1, 0.2f, 0.2f}, {1, 0.6f, 0.1f}, {1, 0.95f, 0.2f}, {0.2f, 0.85f, 0.3f}, {0.2f, 0.5f, 1}, {0.6f, 0.3f, 0.95f}},
                        vec4(1), vec4(1), {0.26f}, {0.8f}, {0.0f, 0.1f}, 70, 0, false, 0.8f});
         }},
        {"trail-bubbles",
         [](GameObject& r) {
             Effect(r, {{{0.7f, 0.9f, 1.0f}, {0.9f, 0.97f, 1.0f}}, vec4(1, 1, 1, 0.8f), vec4(1), {0.12f, 0.3f}, {0.9f, 1.4f}, {0.1f, 0.3f}, 14, -0.06f, false, 1.1f});
         }},
        {"trail-stars",
         [](GameObject& r) { Effect(r, {{{1.0f, 0.9f, 0.25f}, {1.0f, 0.65f, 0.1f}}, vec4(1), vec4(1), {0.14f, 0.26f}, {0.5f, 0.8f}, {0.3f, 0.8f}, 24}); }},
        {"trail-flames",
         [](GameObject& r) {
             // Yellow at birth, orange at half life and dark red at the end, while the particle
             // shrinks to a fifth and rises.
             Effect(r, {{{1.0f, 0.9f, 0.3f}, {1.0f, 0.45f, 0.1f}, {0.8f, 0.1f, 0.05f}}, vec4(1), vec4(1), {0.2f, 0.34f}, {0.4f, 0.65f}, {0.3f, 0.7f}, 60, -0.12f, false, 0.2f});
         }},
        {"trail-smoke",
         [](GameObject& r) {
             Effect(r, {{{0.75f, 0.75f, 0.78f}, {0.5f, 0.5f, 0.55f}}, vec4(1), vec4(1), {0.22f, 0.34f}, {0.8f, 1.2f}, {0.1f, 0.3f}, 22, -0.04f, false, 2.0f});
         }},
        {"aura-leaves", [](GameObject& r) { Aura(r, {{0.45f, 0.85f, 0.3f}, {0.2f, 0.6f, 0.2f}}, {0.18f, 0.3f}, 24, 0.02f); }},
        {"aura-gold", [](GameObject& r) { Aura(r, {{1.0f, 0.9f, 0.4f}, {1.0f, 0.7f, 0.15f}}, {0.16f, 0.28f}, 36, -0.05f); }},
        {"aura-frost", [](GameObject& r) { Aura(r, {{0.85f, 0.97f, 1.0f}, {0.5f, 0.8f, 1.0f}}, {0.16f, 0.26f}, 32, 0.03f); }},
    };
}

}  // namespace

// Registers each entry as "Item." plus its icon name, for example "Item.top-hat". It has to run
// before anything looks these templates up.
void RegisterItemTemplates() {
    // The loop keeps the returned table alive until it ends, so each builder can be moved out of
    // its entry.
    for (Entry& e : Entries()) {
        engine::TemplateRegistry::Get().Register(std::string("Item.") + e.icon, std::move(e.build));
    }
}

}  // namespace Quillo::Content
