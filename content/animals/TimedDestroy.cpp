/*
 * Reads lifetime only at Start, so builders set it beforehand.
 */
#include "content/animals/TimedDestroy.h"

namespace Quillo::Content {

void TimedDestroy::Start() {
    Destroy(gameObject(), lifetime);
}

}  // namespace Quillo::Content
