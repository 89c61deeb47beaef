#include "game/core/RunnerLevel.h"

namespace Quillo {

void RunnerLevel::StartFinisher() {
    Level::StartFinisher();
    onReachFinisher.Raise();
}

}  // namespace Quillo
