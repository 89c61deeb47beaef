#pragma once

namespace Quillo::Content {

// Level templates Level_01 … Level_NN exist for every shipped level record.
inline constexpr int kLevelCount = 60;

// Registers the level templates named in the catalogue's level list.
void RegisterLevelTemplates();

}  // namespace Quillo::Content
