#pragma once
// A virtual camera: a wish for where the real camera should be. The camera brain shows the enabled
// one of highest priority (the most recently enabled among equals) and blends between them.
//
// Body: with a follow target the camera keeps `cameraDistance` behind the target (plus
// `framing.trackedObjectOffset`) along its own forward axis, placed so the target sits at
// (screenX, screenY) of the view (0.5, 0.5 is the centre, y grows downwards), each axis of
// the move damped in camera space. Without one it stays where its transform is.
// Aim: with a look-at target it turns to face it; otherwise it keeps its transform's rotation.
// Noise: an optional channel adds a noise profile scaled by amplitude and frequency gains.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/camera/CameraState.h"
#include "engine/camera/NoiseSettings.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {

// How a following camera frames its target (its distance is VirtualCamera::cameraDistance).
struct FramingTransposer {
    glm::vec3 trackedObjectOffset{0.0f};
    float screenX = 0.5f;
    float screenY = 0.5f;
    glm::vec3 damping{1.0f, 1.0f, 1.0f};  // seconds to settle per camera axis; 0 follows at once
};

// Noise on a virtual camera (the "basic multi-channel Perlin" of camera rigs).
struct NoiseChannel {
    NoiseSettingsPtr noiseProfile;
    float amplitudeGain = 1.0f;
    float frequencyGain = 1.0f;
    float time = 0;   // noise time, advanced by dt x frequencyGain
    float seed = 0;   // where in the noise this channel reads
};

class VirtualCamera : public Component {
public:
    VirtualCamera();
    ~VirtualCamera() override;
    static const std::vector<VirtualCamera*>& all();

    int priority = 0;
    // Distance the follow keeps between the camera and its target.
    float cameraDistance = 10.0f;
    LensSettings lens;
    FramingTransposer framing;

    void SetFollow(Transform* target);
    Transform* follow() const;
    void SetLookAt(Transform* target);
    Transform* lookAt() const;

    // The noise channel, or null when the camera has none.
    NoiseChannel* noise() { return m_noise.get(); }
    NoiseChannel& GetOrAddNoise();
    void RemoveNoise() { m_noise.reset(); }

    // Raised when this camera goes live on a brain, with the camera it replaces (may be null).
    Event<VirtualCamera*> onCameraActivated;

    // Computes this frame's state. `snap` skips damping (a camera that just went live); `aspect`
    // (width / height) of the real camera places off-centre framing.
    void UpdateState(float deltaTime, bool snap, float aspect = 9.0f / 16.0f);
    const CameraState& state() const { return m_state; }
    bool isLive() const { return m_live; }
    // Order of the last enable; later enables win priority ties.
    unsigned long long activationStamp() const { return m_activationStamp; }

    void OnEnable() override;

private:
    friend class CameraBrain;
    Ref<GameObject> m_follow;
    Ref<GameObject> m_lookAt;
    std::unique_ptr<NoiseChannel> m_noise;
    CameraState m_state;
    glm::vec3 m_bodyPosition{0.0f};  // damped position before noise
    bool m_hasBody = false;
    bool m_live = false;
    unsigned long long m_activationStamp = 0;
};

}  // namespace engine
