#pragma once
// Drives the real camera on its object from the virtual cameras: shows the enabled virtual camera of
// highest priority (ties: the most recently enabled), blends to a new one over the blend time
// (ease in-out, 0.5 s unless a custom blend for that pair says otherwise), and raises
// onCameraActivated(incoming, outgoing) when the shown camera changes. It runs after every
// LateUpdate (CameraSystem), so targets have moved for the frame.
#include <string>
#include <vector>

#include "engine/camera/CameraState.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {

class VirtualCamera;

struct CustomCameraBlend {
    static constexpr const char* kAnyCamera = "**ANY CAMERA**";
    std::string from;  // object names of the virtual cameras, or kAnyCamera
    std::string to;
    CameraBlendDefinition blend;
};

class CameraBrain : public Component {
public:
    CameraBrain();
    ~CameraBrain() override;
    static const std::vector<CameraBrain*>& all();

    CameraBlendDefinition defaultBlend;
    std::vector<CustomCameraBlend> customBlends;
    bool ignoreTimeScale = false;

    Event<VirtualCamera*, VirtualCamera*> onCameraActivated;  // incoming, outgoing

    VirtualCamera* activeVirtualCamera() const { return m_active.get(); }
    bool isBlending() const { return m_blending; }
    // Normalised progress of the running blend (1 when none runs).
    float blendProgress() const;
    const CameraState& currentState() const { return m_output; }

    // One step of the brain; CameraSystem calls it with the frame's delta time.
    void ManualUpdate(float deltaTime);

    void Awake() override;

private:
    VirtualCamera* Choose() const;
    CameraBlendDefinition BlendFor(const VirtualCamera* from, const VirtualCamera* to) const;
    void Apply(const CameraState& s);
    float Aspect() const;

    Ref<VirtualCamera> m_active;
    Ref<VirtualCamera> m_blendFrom;  // still updated while live; null: blend from a snapshot
    CameraState m_fromSnapshot;
    CameraState m_output;
    CameraBlendDefinition m_blend;
    float m_blendElapsed = 0;
    bool m_blending = false;
    bool m_hasOutput = false;
    bool m_hadActive = false;
};

}  // namespace engine
