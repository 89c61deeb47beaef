#include "content/elements/ElementTemplates.h"

namespace Quillo::Content {

void RegisterWallTemplates() {}

}  // namespace Quillo::Content
