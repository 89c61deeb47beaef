#pragma once

namespace Quillo::Content {

struct GameContent;

// The boot scene: the application manager (created first, kept across loads) and the manager that
// moves on to the main scene.
void BuildInitScene(GameContent& content);
// The main scene: the game manager and the scene manager; the level comes from the catalogue.
void BuildMainScene(GameContent& content);

}  // namespace Quillo::Content
