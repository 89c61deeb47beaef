#pragma once
// A small particle system: emission over time and in bursts from a sphere, hemisphere or cone,
// start lifetime, speed, size and colour (each a constant or a random range), gravity, colour
// and size over lifetime. It simulates in Update, so it runs headless too; the renderer draws the
// particles as camera-facing quads (shader Quillo/Particle).
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

// A constant (min == max) or a uniform random value in [min, max].
struct MinMaxFloat {
    float min = 0;
    float max = 0;
    MinMaxFloat() = default;
    MinMaxFloat(float v) : min(v), max(v) {}  // NOLINT: a plain number means a constant
    MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
    float time = 0;     // seconds into the cycle
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
};

enum class ParticleShape { Sphere, Hemisphere, Cone };
enum class ParticleSimulationSpace { Local, World };

struct Particle {
    glm::vec3 position{0.0f};  // in the simulation space
    glm::vec3 velocity{0.0f};
    glm::vec4 startColor{1.0f};
    float startSize = 1;
    float age = 0;
    float lifetime = 1;
};

class ParticleSystem : public Component {
public:
    ParticleSystem();
    ~ParticleSystem() override;
    static const std::vector<ParticleSystem*>& all();

    // Main module.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0;
    MinMaxFloat startLifetime{5.0f};
    MinMaxFloat startSpeed{5.0f};
    MinMaxFloat startSize{1.0f};
    glm::vec4 startColor{1.0f};
    glm::vec4 startColorMax{1.0f};
    bool randomBetweenTwoColors = false;  // start colour drawn between startColor and startColorMax
    float gravityModifier = 0;            // x 9.81 down, in world space
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;
    std::uint32_t randomSeed = 0;  // 0: a seed of its own per system

    // Emission.
    bool emissionEnabled = true;
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;

    // Shape: particles start on or in it and move away from its centre (a cone opens along +Z).
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1.0f;
    float shapeAngle = 25.0f;  // cone half angle, degrees

    bool colorOverLifetimeEnabled = false;
    Gradient colorOverLifetime;
    bool sizeOverLifetimeEnabled = false;
    AnimationCurve sizeOverLifetime;  // multiplier over normalised age 0..1

    // Drawn with this material; a default Quillo/Particle material when null.
    MaterialPtr material;

    void Play(bool withChildren = true);
    // Stops emitting; living particles finish their lives unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    void Emit(int count);
    // Advances by `dt` seconds (Update does this with the frame's delta time).
    void Simulate(float dt);

    bool isPlaying() const { return m_playing; }
    bool isEmitting() const { return m_playing && m_emitting; }
    bool isAlive() const { return m_playing || !m_particles.empty(); }
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    float time() const { return m_time; }
    const std::vector<Particle>& particles() const { return m_particles; }
    glm::vec4 CurrentColor(const Particle& p) const;
    float CurrentSize(const Particle& p) const;

    // Billboard quads for the renderer: centre in `vertices`, (corner x, corner y, size) in
    // `normals`. Positions are world space when simulating in world space, else local.
    std::shared_ptr<const Mesh> BuildMesh();
    // Box around the quads of the last BuildMesh, in the mesh's space.
    const Bounds& meshBounds() const { return m_bounds; }
    const MaterialPtr& renderMaterial();

    void Awake() override;
    void Update() override;

private:
    void EmitOne();
    void Reseed();
    float Draw(const MinMaxFloat& v);

    std::vector<Particle> m_particles;
    std::mt19937 m_rng;
    std::uint32_t m_seededWith = 0;
    bool m_playing = false;
    bool m_emitting = false;
    float m_time = 0;          // in the current cycle, after the start delay
    float m_delayLeft = 0;
    float m_emitAccumulator = 0;
    std::vector<int> m_burstFired;  // per burst, cycles fired in the current loop
    std::shared_ptr<Mesh> m_mesh;
    Bounds m_bounds;
    std::uint64_t m_simVersion = 0;
    std::uint64_t m_meshVersion = ~0ull;
    MaterialPtr m_defaultMaterial;
};

}  // namespace engine
