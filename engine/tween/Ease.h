#pragma once
// Easing functions by their usual names. Every named ease maps 0 -> 0 and 1 -> 1 exactly; Back
// and Elastic overshoot in between. A custom curve (any float(float), e.g. a keyframed curve)
// can stand in for a named ease on a tween.
#include <functional>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// Maps normalised time 0..1 to the eased value.
using EaseCurve = std::function<float(float)>;

// Back's overshoot and, shared with it, Elastic's amplitude when none is given.
inline constexpr float kDefaultOvershoot = 1.70158f;

// `t` is clamped to [0, 1]. `overshootOrAmplitude` is Back's overshoot or Elastic's amplitude
// (below 1 counts as 1); `period` is Elastic's period in normalised time (0 picks 0.3, or 0.45
// for InOutElastic). Other eases ignore both.
float Evaluate(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.0f);

// "OutBack" -> Ease::OutBack; case-insensitive, for data files. Empty for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace engine
