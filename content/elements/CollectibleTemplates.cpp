#include "content/elements/ElementTemplates.h"

namespace Quillo::Content {

void RegisterCollectibleTemplates() {}

}  // namespace Quillo::Content
