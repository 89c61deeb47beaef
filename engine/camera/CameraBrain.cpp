/*
 * Chooses one virtual camera per update and puts its state, blended or not, on this object's
 * transform and Camera. ManualUpdate compares the choice with the live camera; on a change it sets
 * up a blend or a cut and raises the activation events. It then brings the states up to date and
 * hands the result to Apply, which also keeps it in m_output as the starting point of a later
 * blend.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "engine/render/InstanceList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

CameraBrain::CameraBrain() { InstanceList<CameraBrain>::Add(this); }
CameraBrain::~CameraBrain() { InstanceList<CameraBrain>::Remove(this); }

const std::vector<CameraBrain*>& CameraBrain::all() { return InstanceList<CameraBrain>::all(); }

void CameraBrain::Awake() { World::Get().GetOrAddSystem<CameraSystem>(); }

float CameraBrain::blendProgress() const {
    // A blend time of zero counts as finished, which also avoids dividing by it.
    if (!m_blending || m_blend.time <= 0) return 1.0f;
    return std::min(1.0f, m_blendElapsed / m_blend.time);
}

VirtualCamera* CameraBrain::Choose() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : VirtualCamera::all()) {
        if (!v->isActiveAndEnabled()) continue;
        // With priorities 10, 10 and 5 and stamps 3, 7 and 9, the second camera wins: stamps count
        // only between equal priorities.
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activationStamp() > best->activationStamp())) {
            best = v;
        }
    }
    return best;
}

CameraBlendDefinition CameraBrain::BlendFor(const VirtualCamera* from, const VirtualCamera* to) const {
    const std::string fromName = from ? from->gameObject()->name() : "";
    const std::string toName = to ? to->gameObject()->name() : "";
    const CustomCameraBlend* anyMatch = nullptr;
    for (const auto& c : customBlends) {
        const bool f = c.from == fromName, t = c.to == toName;
        const bool fAny = c.from == CustomCameraBlend::kAnyCamera, tAny = c.to == CustomCameraBlend::kAnyCamera;
        if (f && t) return c.blend;  // an exact pair beats wildcards
        // The first wildcard match in list order is only remembered, since an exact pair may still
        // follow. One side must match by name; the other may be the wildcard.
        if (!anyMatch && ((f && tAny) || (fAny && t))) anyMatch = &c;
    }
    return anyMatch ? anyMatch->blend : defaultBlend;
}

float CameraBrain::Aspect() const {
    if (auto* cam = GetComponent<Camera>()) return cam->aspect();
    return 9.0f / 16.0f;
}

void CameraBrain::ManualUpdate(float dt) {
    const float aspect = Aspect();
    VirtualCamera* best = Choose();
    VirtualCamera* current = m_active.get();
    // A destroyed live camera reads as null; that is a change too (to whatever is left).
    const bool lostActive = !current && m_hadActive;
    // When best and current are both null, only m_hadActive tells a destroyed camera from none at
    // all. It is reset below, so the loss is reported once.
    if (best != current || lostActive) {
        if (current) current->m_live = false;
        const CameraBlendDefinition blend = BlendFor(current, best);
        // Before the first Apply there is no view to blend from, so the first camera cuts in.
        if (best && m_hasOutput && !blend.isCut()) {
            // Blend from where the view is now; a running blend is frozen into a snapshot.
            m_fromSnapshot = m_output;
            // If C takes over while A blends to B, the start stays fixed at the mixed view. If A
            // was fully shown, it is kept here and goes on moving during the blend.
            m_blendFrom = (!m_blending && current) ? current : nullptr;
            m_blend = blend;
            m_blendElapsed = 0;
            m_blending = true;
        } else {
            m_blending = false;
            m_blendFrom = nullptr;
        }
        m_active = best;
        m_hadActive = best != nullptr;
        if (best) {
            best->m_live = true;
            // Snapping puts the new camera at its framed position at once, so the blend doesn't
            // chase a damped one.
            best->UpdateState(dt, true, aspect);
            best->onCameraActivated.Raise(current);
        }
        onCameraActivated.Raise(best, current);
    } else if (best) {
        best->UpdateState(dt, false, aspect);
    }
    // With no camera to show, the transform and lens keep their last values.
    if (!best) return;

    CameraState out = best->state();
    if (m_blending) {
        // The blend advances in the frame it starts: at 0.1 s steps a 0.5 s blend begins at t =
        // 0.2, an ease in-out weight of 0.104.
        m_blendElapsed += dt;
        // If the outgoing camera is disabled or destroyed midway, the blend carries on from its
        // last snapshot.
        if (VirtualCamera* from = m_blendFrom.get(); from && from->isActiveAndEnabled()) {
            from->UpdateState(dt, false, aspect);
            m_fromSnapshot = from->state();
        }
        const float t = m_blend.time > 0 ? m_blendElapsed / m_blend.time : 1.0f;
        out = CameraState::Lerp(m_fromSnapshot, out, m_blend.Evaluate(t));
        if (t >= 1.0f) {
            m_blending = false;
            m_blendFrom = nullptr;
        }
    }
    Apply(out);
}

void CameraBrain::Apply(const CameraState& s) {
    m_output = s;
    m_hasOutput = true;
    transform()->SetPositionAndRotation(s.position, s.rotation);
    if (auto* cam = GetComponent<Camera>()) {
        cam->fieldOfView = s.lens.fieldOfView;
        cam->orthographicSize = s.lens.orthographicSize;
        cam->nearClipPlane = s.lens.nearClipPlane;
        cam->farClipPlane = s.lens.farClipPlane;
    }
}

}  // namespace engine
