/*
 * Passes each frame's scaled and real time steps to the manager.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/core/Time.h"

namespace engine {

void TweenSystem::AfterUpdate() { m_manager.Update(Time::deltaTime(), Time::unscaledDeltaTime()); }

}  // namespace engine
