/*
 * Maps progress from 0 to 1 onto eased progress, and converts ease names to enum values and back.
 * Evaluate settles the two ends first, then picks a formula by enum value; the power, bounce and
 * elastic families share the helpers above it. Results may leave the 0 to 1 range for the back and
 * elastic eases. Everything is a pure function over constants, so no call depends on an earlier
 * one.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kTwoPi = 2.0f * kPi;

float PowInt(float v, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= v;
    return r;
}

float InPow(float t, int n) { return PowInt(t, n); }
float OutPow(float t, int n) { return 1.0f - PowInt(1.0f - t, n); }
// The factors make both halves meet at 0.5 in the middle. For n = 2 and t = 0.5 the first formula
// gives 2 * 0.25 = 0.5 and the second 1 - 1 * 0.5 = 0.5.
float InOutPow(float t, int n) {
    if (t < 0.5f) return PowInt(2.0f, n - 1) * PowInt(t, n);
    return 1.0f - PowInt(2.0f - 2.0f * t, n) * 0.5f;
}

// Four pieces of the same parabola, each shifted in time and raised so that neighbours meet at 1.
// At t = 1/d the first gives 1, and the second gives 0.25 + 0.75 = 1. Changing one constant alone
// breaks the joins.
float OutBounce(float t) {
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return k * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

// Amplitude below 1 cannot reach the target with a sine of that size, so it is raised to 1.
// `shift` is the phase that makes the oscillation start (or end) exactly at the target.
struct ElasticShape {
    float amplitude;
    float period;
    float shift;
};
ElasticShape MakeElastic(float amplitude, float period, float defaultPeriod) {
    // A zero or negative period selects the default, which also keeps Wave from dividing by zero.
    ElasticShape e{amplitude, period > 0.0f ? period : defaultPeriod, 0.0f};
    if (e.amplitude < 1.0f) {
        e.amplitude = 1.0f;
        e.shift = e.period / 4.0f;
    } else {
        // Makes amplitude * Wave equal -1 at u = 0. With amplitude 2 the arcsine of 0.5 is a
        // twelfth of a turn, so a period of 0.3 gives a shift of 0.025.
        e.shift = e.period / kTwoPi * std::asin(1.0f / e.amplitude);
    }
    return e;
}

float Wave(const ElasticShape& e, float u) { return std::sin((u - e.shift) * kTwoPi / e.period); }

// The explicit size must grow with the list; an extra row without it does not compile.
constexpr std::array<std::pair<std::string_view, Ease>, 31> kNames{{
    {"Linear", Ease::Linear},
    {"InSine", Ease::InSine}, {"OutSine", Ease::OutSine}, {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad}, {"OutQuad", Ease::OutQuad}, {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic}, {"OutCubic", Ease::OutCubic}, {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart}, {"OutQuart", Ease::OutQuart}, {"InOutQuart", Ease::InOutQuart},
    {"InQuint", Ease::InQuint}, {"OutQuint", Ease::OutQuint}, {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo}, {"OutExpo", Ease::OutExpo}, {"InOutExpo", Ease::InOutExpo},
    {"InCirc", Ease::InCirc}, {"OutCirc", Ease::OutCirc}, {"InOutCirc", Ease::InOutCirc},
    {"InBack", Ease::InBack}, {"OutBack", Ease::OutBack}, {"InOutBack", Ease::InOutBack},
    {"InElastic", Ease::InElastic}, {"OutElastic", Ease::OutElastic}, {"InOutElastic", Ease::InOutElastic},
    {"InBounce", Ease::InBounce}, {"OutBounce", Ease::OutBounce}, {"InOutBounce", Ease::InOutBounce},
}};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// `s` is the overshoot for the back eases and the amplitude for the elastic ones; only the latter
// read `period`. A NaN `t` fails the first test and gives 0.
float Evaluate(Ease ease, float t, float s, float period) {
    // Exact ends for every named ease, whatever rounding the formulas do.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine: return 0.5f * (1.0f - std::cos(kPi * t));
        case Ease::InQuad: return InPow(t, 2);
        case Ease::OutQuad: return OutPow(t, 2);
        case Ease::InOutQuad: return InOutPow(t, 2);
        case Ease::InCubic: return InPow(t, 3);
        case Ease::OutCubic: return OutPow(t, 3);
        case Ease::InOutCubic: return InOutPow(t, 3);
        case Ease::InQuart: return InPow(t, 4);
        case Ease::OutQuart: return OutPow(t, 4);
        case Ease::InOutQuart: return InOutPow(t, 4);
        case Ease::InQuint: return InPow(t, 5);
        case Ease::OutQuint: return OutPow(t, 5);
        case Ease::InOutQuint: return InOutPow(t, 5);
        // Only approaches 0 at the start, down to about 0.001, so the early return supplies the
        // exact end.
        case Ease::InExpo: return std::exp2(10.0f * (t - 1.0f));
        case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc: {
            const float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * (1.0f - std::sqrt(1.0f - u * u));
            const float v = u - 2.0f;
            return 0.5f * (std::sqrt(1.0f - v * v) + 1.0f);
        }
        // Starts by moving backwards when s is positive: s = 1 and t = 0.25 give 0.0625 * -0.5 =
        // -0.03125. With s = 0 it is plain InCubic.
        case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            const float k = s * 1.525f;
            const float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * (u * u * ((k + 1.0f) * u - k));
            const float v = u - 2.0f;
            return 0.5f * (v * v * ((k + 1.0f) * v + k) + 2.0f);
        }
        case Ease::InElastic: {
            const ElasticShape e = MakeElastic(s, period, 0.3f);
            // Runs from -1 to 0, so the exponential grows the swing until it lands on 1.
            const float u = t - 1.0f;
            return -(e.amplitude * std::exp2(10.0f * u) * Wave(e, u));
        }
        case Ease::OutElastic: {
            const ElasticShape e = MakeElastic(s, period, 0.3f);
            return e.amplitude * std::exp2(-10.0f * t) * Wave(e, t) + 1.0f;
        }
        case Ease::InOutElastic: {
            const ElasticShape e = MakeElastic(s, period, 0.45f);
            // Centred on the middle, where both branches give 0.5 because amplitude * Wave is -1
            // there.
            const float u = 2.0f * t - 1.0f;
            if (u < 0.0f) return -0.5f * e.amplitude * std::exp2(10.0f * u) * Wave(e, u);
            return 0.5f * e.amplitude * std::exp2(-10.0f * u) * Wave(e, u) + 1.0f;
        }
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            // Each half is a full bounce at half size. At t = 0.25, OutBounce(0.5) is 0.765625, so
            // the result is 0.5 * 0.234375, about 0.117.
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    }
    // Reached only by a value without a case above, which then moves linearly.
    return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (const auto& [n, e] : kNames) {
        if (EqualsIgnoreCase(n, name)) return e;
    }
    return std::nullopt;
}

// The view points at a string literal, so it stays valid for the whole run. A value missing from
// the table is named "Linear", in line with Evaluate's fallback.
std::string_view EaseName(Ease ease) {
    for (const auto& [n, e] : kNames) {
        if (e == ease) return n;
    }
    return "Linear";
}

}  // namespace engine
