/*
 * Passes the component's destruction callback on to the subscribers of onDestroyed.
 */
#include "game/helpers/DestroyNotifier.h"

namespace Quillo::Helpers {

void DestroyNotifier::OnDestroy() { onDestroyed.Raise(gameObject()); }

}  // namespace Quillo::Helpers
