#pragma once

namespace Quillo::Content {

// Registers the level templates named in the catalogue's level list.
void RegisterLevelTemplates();

}  // namespace Quillo::Content
