#pragma once

namespace Quillo::Content {

// The road piece, border wall, platform, slope and hole collider templates.
void RegisterTrackTemplates();

}  // namespace Quillo::Content
