/*
 * Works out where a virtual camera stands and looks. UpdateState places the body so that the
 * follow target appears at a chosen screen point, then turns towards the look-at target from that
 * new position. The pose goes to the transform, while noise is added to m_state alone, which
 * CameraBrain reads afterwards.
 */
#include "engine/camera/VirtualCamera.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/InstanceList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
unsigned long long g_activation = 0;
float g_nextSeed = 0;

// Fraction of the remaining distance covered in `dt` so that about 99% is covered in `time`.
float DampFactor(float time, float dt) {
    // Zero damping time covers the whole distance even when dt is 0; otherwise a zero dt moves
    // nothing.
    if (time <= 0.0f || dt <= 0.0f) return time <= 0.0f ? 1.0f : 0.0f;
    // With dt = time about 1/100 of the distance remains. Two half steps leave 1/10 of 1/10, the
    // same, so damping doesn't depend on the frame rate.
    return 1.0f - std::exp(-4.605f * dt / time);
}
}  // namespace

VirtualCamera::VirtualCamera() { InstanceList<VirtualCamera>::Add(this); }
VirtualCamera::~VirtualCamera() { InstanceList<VirtualCamera>::Remove(this); }

const std::vector<VirtualCamera*>& VirtualCamera::all() { return InstanceList<VirtualCamera>::all(); }

// Stamps only grow, so re-enabling a camera puts it ahead of others of equal priority.
void VirtualCamera::OnEnable() { m_activationStamp = ++g_activation; }

void VirtualCamera::SetFollow(Transform* target) { m_follow = target ? target->gameObject() : nullptr; }
Transform* VirtualCamera::follow() const { return m_follow ? m_follow->transform() : nullptr; }
void VirtualCamera::SetLookAt(Transform* target) { m_lookAt = target ? target->gameObject() : nullptr; }
Transform* VirtualCamera::lookAt() const { return m_lookAt ? m_lookAt->transform() : nullptr; }

NoiseChannel& VirtualCamera::GetOrAddNoise() {
    if (!m_noise) {
        m_noise = std::make_unique<NoiseChannel>();
        // Each channel reads its own stretch of noise, so two shaking cameras differ.
        g_nextSeed += 1013.37f;
        m_noise->seed = g_nextSeed;
    }
    return *m_noise;
}

void VirtualCamera::UpdateState(float dt, bool snap, float aspect) {
    Transform* t = transform();
    glm::quat rot = t->rotation();
    glm::vec3 pos = t->position();

    if (Transform* target = follow()) {
        const glm::vec3 aim = target->position() + framing.trackedObjectOffset;
        const float d = std::max(0.0f, cameraDistance);
        // Where the target must be in camera space to sit at (screenX, screenY).
        const float tanV = std::tan(Mathf::Clamp(lens.fieldOfView, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
        // Screen y runs downwards, hence the minus. At distance 10, a 60 degree view and screenY
        // 0.25, local y is about +2.89, above the centre.
        const glm::vec3 local((framing.screenX - 0.5f) * 2.0f * d * tanV * aspect, -(framing.screenY - 0.5f) * 2.0f * d * tanV, d);
        const glm::vec3 desired = aim - rot * local;
        // Without an earlier body position there is nothing to damp from, so the camera jumps into
        // place.
        if (snap || !m_hasBody) {
            m_bodyPosition = desired;
        } else {
            // The remaining distance is turned into camera axes so that each can have its own
            // damping, and the step is turned back.
            const glm::vec3 delta = glm::inverse(rot) * (desired - m_bodyPosition);
            const glm::vec3 step(delta.x * DampFactor(framing.damping.x, dt), delta.y * DampFactor(framing.damping.y, dt),
                                 delta.z * DampFactor(framing.damping.z, dt));
            m_bodyPosition += rot * step;
        }
        m_hasBody = true;
        pos = m_bodyPosition;
    } else {
        // Forgetting the body makes the next follow target start with a jump, not a glide from an
        // old position.
        m_hasBody = false;
    }

    if (Transform* target = lookAt()) {
        const glm::vec3 dir = target->position() - pos;
        // A target at the camera's own position gives no direction, so the rotation is kept.
        if (glm::length(dir) > 1e-5f) rot = Quat::LookRotation(dir, Vec3::up);
    }
    // The camera object itself follows its state, as rigs do, so scripts can read where it is.
    if (m_follow || m_lookAt) t->SetPositionAndRotation(pos, rot);

    m_state.position = pos;
    m_state.rotation = rot;
    m_state.lens = lens;

    if (m_noise && m_noise->noiseProfile) {
        // Adding up scaled steps lets frequencyGain change midway without a jump in the noise.
        m_noise->time += dt * m_noise->frequencyGain;
        glm::vec3 p, e;
        m_noise->noiseProfile->Evaluate(m_noise->time, m_noise->seed, p, e);
        // The offsets are in camera space, so rot turns them into world space; the noise rotation
        // is likewise applied on the camera's own axes.
        m_state.position += rot * (p * m_noise->amplitudeGain);
        m_state.rotation = glm::normalize(rot * Quat::Euler(e * m_noise->amplitudeGain));
    }
}

}  // namespace engine
