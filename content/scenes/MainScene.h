#pragma once

namespace Quillo::Content {

struct GameContent;

// Fills the main scene: the application manager first, so that it is created and started before
// every other component.
void BuildMainScene(GameContent& content);

}  // namespace Quillo::Content
