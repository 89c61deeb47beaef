#include "content/elements/ElementTemplates.h"

namespace Quillo::Content {

void RegisterPortalTemplates() {}

}  // namespace Quillo::Content
