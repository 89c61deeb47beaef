#pragma once
#include <string>

namespace Quillo::Content {

// Level templates Level_01 … Level_NN exist for every shipped level record.
inline constexpr int kLevelCount = 60;

// The record level n (from 1) is built from: "level_NN".
std::string LevelRecord(int n);

// Registers the level templates named in the catalogue's level list.
void RegisterLevelTemplates();

}  // namespace Quillo::Content
