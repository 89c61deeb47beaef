/*
 * Simulates particles on the CPU and turns them into a mesh with four vertices each. Play resets
 * the clock and starts emission; Update hands the frame's time to Simulate, which first ages,
 * moves and removes living particles, then advances the emission clock and calls Emit for the
 * steady rate and the bursts. BuildMesh rebuilds only when m_simVersion has moved on. Stop without
 * clear ends emission, while the particles still alive go on moving until their lifetime is over.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/InstanceList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
std::uint32_t g_seedCounter = 0x5eed;
constexpr float kGravity = 9.81f;
}  // namespace

// The counter gives each system a different starting seed, so unseeded systems do not all draw the
// same sequence.
ParticleSystem::ParticleSystem() : m_rng(++g_seedCounter) { InstanceList<ParticleSystem>::Add(this); }
ParticleSystem::~ParticleSystem() { InstanceList<ParticleSystem>::Remove(this); }

const std::vector<ParticleSystem*>& ParticleSystem::all() { return InstanceList<ParticleSystem>::all(); }

void ParticleSystem::Awake() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::Reseed() {
    // Particles draw from their own generator so effects never disturb the game's random draws;
    // a set seed replays the same effect on every Play.
    if (randomSeed == 0) return;
    m_rng.seed(randomSeed);
    // Remembered so that EmitOne can tell when randomSeed was changed after the last seeding.
    m_seededWith = randomSeed;
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Play(bool withChildren) {
    if (!m_playing) {
        Reseed();
        m_playing = true;
        m_emitting = true;
        m_time = 0;
        m_delayLeft = startDelay;
        m_emitAccumulator = 0;
        m_burstFired.assign(bursts.size(), 0);
    } else {
        // On a system already playing, only emission is switched back on; clock, delay and fired
        // bursts carry on.
        m_emitting = true;
    }
    if (withChildren && gameObject()) {
        for (Transform* c : transform()->children()) {
            // Each system found starts only itself, as the search already collects the nested
            // ones.
            for (ParticleSystem* ps : c->gameObject()->GetComponentsInChildren<ParticleSystem>(true)) ps->Play(false);
        }
    }
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    m_emitting = false;
    m_playing = false;
    if (clear) {
        m_particles.clear();
        // Makes BuildMesh replace the old quads with an empty mesh.
        ++m_simVersion;
    }
    if (withChildren && gameObject()) {
        for (Transform* c : transform()->children()) {
            for (ParticleSystem* ps : c->gameObject()->GetComponentsInChildren<ParticleSystem>(true)) ps->Stop(false, clear);
        }
    }
}

void ParticleSystem::Clear(bool withChildren) {
    m_particles.clear();
    ++m_simVersion;
    if (withChildren && gameObject()) {
        for (Transform* c : transform()->children()) {
            for (ParticleSystem* ps : c->gameObject()->GetComponentsInChildren<ParticleSystem>(true)) ps->Clear(false);
        }
    }
}

float ParticleSystem::Draw(const MinMaxFloat& v) {
    // A fixed value uses up no random number. Otherwise the ends are sorted, since the
    // distribution needs the lower one first.
    if (v.min == v.max) return v.min;
    std::uniform_real_distribution<float> d(std::min(v.min, v.max), std::max(v.min, v.max));
    return d(m_rng);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the cap a request is dropped, not kept for later.
    if (static_cast<int>(m_particles.size()) >= maxParticles) return;
    if (randomSeed != m_seededWith) Reseed();
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    glm::vec3 dir;
    glm::vec3 pos;
    switch (shape) {
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            // An even height and an even angle give directions spread evenly over the sphere; r is
            // the circle's radius at that height, so z = 0.6 gives r = 0.8.
            const float z = u(m_rng) * 2.0f - 1.0f;
            const float a = u(m_rng) * 2.0f * Mathf::PI;
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            dir = glm::vec3(r * std::cos(a), r * std::sin(a), z);
            if (shape == ParticleShape::Hemisphere) dir.z = std::abs(dir.z);
            // The cube root fills the volume evenly: a draw of 0.5 lands at 0.79 of the radius,
            // which encloses half the volume.
            pos = dir * shapeRadius * std::cbrt(u(m_rng));
            break;
        }
        case ParticleShape::Cone: {
            const float a = u(m_rng) * 2.0f * Mathf::PI;
            // The square root fills the disc evenly: a draw of 0.25 lands at half the radius,
            // which encloses a quarter of the area.
            const float rr = std::sqrt(u(m_rng));
            const glm::vec2 disc(std::cos(a) * rr, std::sin(a) * rr);
            pos = glm::vec3(disc * shapeRadius, 0.0f);
            // Direction tilts outward in proportion to the distance from the axis.
            const float tilt = std::tan(Mathf::Clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
            // At the rim disc has length 1, so the direction leans by the full shapeAngle; on the
            // axis it points straight along z.
            dir = Vec3::Normalized(glm::vec3(disc * tilt, 1.0f));
            break;
        }
    }
    Particle p;
    const float speed = Draw(startSpeed);
    // World particles take the transform once, here, and do not follow the object afterwards;
    // local ones stay relative to it.
    if (simulationSpace == ParticleSimulationSpace::World && gameObject()) {
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    // The floor keeps age / lifetime from dividing by zero.
    p.lifetime = std::max(1e-3f, Draw(startLifetime));
    p.startSize = Draw(startSize);
    if (randomBetweenTwoColors) {
        // One t for all channels keeps the colour on the straight blend between the two.
        const float t = u(m_rng);
        p.startColor = glm::mix(startColor, startColorMax, t);
    } else {
        p.startColor = startColor;
    }
    m_particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) return;
    // Age and move the living particles.
    glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    if (simulationSpace == ParticleSimulationSpace::Local && gameObject()) {
        // Local velocities are in the object's space, so world-down has to be turned into it.
        gravity = transform()->InverseTransformDirection(gravity);
    }
    for (Particle& p : m_particles) {
        p.age += dt;
        // Velocity changes before position uses it: from rest, 9.81 over 0.1 s gives a speed of
        // 0.981 and a fall of 0.0981 in the same step.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Runs before emission, so particles born in this call start at age 0 and are not aged by it.
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    ++m_simVersion;

    if (!m_playing) return;
    float t = dt;
    if (m_delayLeft > 0) {
        // The delay eats only its own part of the step: 0.3 left with dt 0.5 leaves 0.2 for
        // emission.
        const float used = std::min(m_delayLeft, t);
        m_delayLeft -= used;
        t -= used;
        if (m_delayLeft > 0) return;
    }
    const float cycle = std::max(1e-3f, duration);
    while (t > 0 && m_playing) {
        // Steps are cut at the end of the cycle: at 0.9 of a 1 s cycle, dt 0.3 runs as 0.1 and,
        // when looping, 0.2 of the next cycle.
        const float step = std::min(t, cycle - m_time);
        const float to = m_time + step;
        if (m_emitting && emissionEnabled) {
            // The fraction is carried over so low rates still emit: 25 per second over 0.05 s
            // gives 1.25, so one particle now and 0.25 kept.
            m_emitAccumulator += rateOverTime * step;
            const int n = static_cast<int>(m_emitAccumulator);
            m_emitAccumulator -= static_cast<float>(n);
            Emit(n);
            // The burst list may change size during play; added entries start as not fired.
            if (m_burstFired.size() != bursts.size()) m_burstFired.resize(bursts.size(), 0);
            for (std::size_t i = 0; i < bursts.size(); ++i) {
                const ParticleBurst& b = bursts[i];
                // Bursts due before the end of this step fire now, in order.
                while (m_burstFired[i] < std::max(1, b.cycles)) {
                    // Repeats are spaced from the first: time 0.5 and interval 0.2 give 0.5, 0.7
                    // and 0.9. One due exactly at the step's end waits for the next step.
                    const float at = b.time + static_cast<float>(m_burstFired[i]) * std::max(1e-3f, b.interval);
                    if (at >= to) break;
                    Emit(b.count);
                    ++m_burstFired[i];
                }
            }
        }
        m_time = to;
        t -= step;
        // The tolerance absorbs rounding that could leave the clock a hair short of the end.
        if (m_time >= cycle - 1e-6f) {
            if (looping) {
                m_time = 0;
                m_burstFired.assign(bursts.size(), 0);
            } else {
                m_emitting = false;
                // The system counts as playing until its last particle is gone.
                if (m_particles.empty()) m_playing = false;
                break;
            }
        }
    }
    if (!looping && !m_emitting && m_particles.empty()) m_playing = false;
}

glm::vec4 ParticleSystem::CurrentColor(const Particle& p) const {
    glm::vec4 c = p.startColor;
    if (colorOverLifetimeEnabled) c *= colorOverLifetime.Evaluate(Mathf::Clamp01(p.age / p.lifetime));
    return c;
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    float s = p.startSize;
    // A curve without keys leaves the start size unchanged.
    if (sizeOverLifetimeEnabled && !sizeOverLifetime.keys().empty()) {
        s *= sizeOverLifetime.Evaluate(Mathf::Clamp01(p.age / p.lifetime));
    }
    return s;
}

const MaterialPtr& ParticleSystem::renderMaterial() {
    if (material) return material;
    if (!m_defaultMaterial) m_defaultMaterial = std::make_shared<Material>(Shaders::Particle, "Default-Particle");
    return m_defaultMaterial;
}

std::shared_ptr<const Mesh> ParticleSystem::BuildMesh() {
    if (!m_mesh) {
        m_mesh = std::make_shared<Mesh>();
        m_mesh->name = "Particles";
        m_mesh->dynamic = true;
    }
    // Further calls between two simulation steps reuse the mesh as it is.
    if (m_meshVersion == m_simVersion) return m_mesh;
    m_meshVersion = m_simVersion;
    Mesh& m = *m_mesh;
    const std::size_t n = m_particles.size();
    m.vertices.resize(n * 4);
    m.normals.resize(n * 4);
    m.uv.resize(n * 4);
    m.colors.resize(n * 4);
    std::vector<std::uint32_t> idx(n * 6);
    static const glm::vec2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (std::size_t i = 0; i < n; ++i) {
        const Particle& p = m_particles[i];
        const glm::vec4 c = CurrentColor(p);
        const float s = CurrentSize(p);
        for (std::size_t k = 0; k < 4; ++k) {
            m.vertices[i * 4 + k] = p.position;
            // All four vertices sit at the particle's centre; the normal slot carries the corner's
            // direction and the size, from which the quad can be spread out when drawn.
            m.normals[i * 4 + k] = glm::vec3(corners[k], s);
            m.uv[i * 4 + k] = corners[k] * 0.5f + 0.5f;
            m.colors[i * 4 + k] = c;
        }
        // Clockwise seen from the camera: bottom-left, top-left, top-right, bottom-right.
        const auto b = static_cast<std::uint32_t>(i * 4);
        // Two triangles share the diagonal: particle 2 starts at vertex 8 and gets 8, 9, 10 and 8,
        // 10, 11.
        const std::uint32_t q[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        std::copy(q, q + 6, idx.begin() + static_cast<std::ptrdiff_t>(i * 6));
    }
    m.SetTriangles(std::move(idx));
    m.RecalculateBounds();
    // Quads reach half their size past their centres.
    float maxSize = 0;
    for (const Particle& p : m_particles) maxSize = std::max(maxSize, CurrentSize(p));
    m_bounds = m.bounds();
    // Only this copy grows; the mesh's own bounds still enclose just the centres.
    m_bounds.extents += glm::vec3(maxSize * 0.5f);
    return m_mesh;
}

}  // namespace engine
