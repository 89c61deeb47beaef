#pragma once
// The scene-wide effect templates: "Confetti", the burst a won level throws in front of the camera.
namespace Quillo::Content {

void RegisterEffectTemplates();

}  // namespace Quillo::Content
