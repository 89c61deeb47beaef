/*
 * Forwards the frame loop's input and end-of-frame steps to the attached platform, and does
 * nothing while none is attached.
 */
#include "engine/platform/PlatformSystem.h"

#include "engine/platform/Platform.h"

namespace engine {

void PlatformSystem::ProcessInput() {
    if (m_platform) m_platform->PumpEvents();
}

void PlatformSystem::EndOfFrame() {
    if (m_platform) m_platform->Present();
}

}  // namespace engine
