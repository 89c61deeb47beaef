#pragma once
// The platform's place in the frame loop: events are read first thing in ProcessInput, and the
// finished frame is presented (and captured when asked) at the end of the frame.
#include "engine/core/System.h"

namespace engine {

class Platform;

class PlatformSystem : public EngineSystem {
public:
    int order() const override { return -1000; }
    void ProcessInput() override;
    void EndOfFrame() override;

    void Attach(Platform* platform) { m_platform = platform; }
    Platform* platform() const { return m_platform; }

private:
    Platform* m_platform = nullptr;
};

}  // namespace engine
