#pragma once
// Engine-wide services that take part in the frame loop (tweens, physics, input, rendering, audio).
// The frame loop calls every installed system in each phase, in ascending `order`.
namespace engine {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual int order() const { return 0; }
    virtual void FixedStep() {}       // after the components' FixedUpdate of one fixed step
    virtual void ProcessInput() {}    // before Update
    virtual void AfterUpdate() {}     // after Update and routines (tweens run here)
    virtual void AfterLateUpdate() {} // after LateUpdate (procedural mesh rebuilds, camera)
    virtual void Render() {}
    virtual void EndOfFrame() {}      // after rendering, before pending destroys
    virtual void OnSceneUnload() {}   // the active scene is about to be torn down
};

}  // namespace engine
