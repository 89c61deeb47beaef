#pragma once
// The result of a rewarded video, as the screens' result handlers receive it.
namespace Quillo {

enum class RewardedVideoEvent { Opened = 0, Closed = 1, Rewarded = 2, Failed = 3 };

}  // namespace Quillo
