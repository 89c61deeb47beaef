#include "content/elements/ElementTemplates.h"

namespace Quillo::Content {

void RegisterTrapTemplates() {}

}  // namespace Quillo::Content
