/*
 * Builds, edits, samples and stores a float curve held as a key list with finite, strictly
 * increasing times. The constructor and AddKey uphold that order, and Evaluate counts on it for
 * its binary search and its division. Both FromJson overloads run the same template, which fills a
 * local list and assigns the result only after the last key has passed.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/io/JsonRead.h"

namespace engine {
namespace {

bool TimeLess(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

template <typename J>
bool ParseCurve(const J& json, AnimationCurve& out, std::string& error) {
    if (!json.is_object()) {
        error = "expected an object {\"keys\": [[time, value, inTangent, outTangent], ...]}";
        return false;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.key() != "keys") {
            error = fmt::format("{}: unknown key", it.key());
            return false;
        }
    }
    auto keysIt = json.find("keys");
    if (keysIt == json.end()) {
        error = "keys: missing";
        return false;
    }
    if (!keysIt->is_array()) {
        error = "keys: expected an array";
        return false;
    }
    std::vector<Keyframe> keys;
    keys.reserve(keysIt->size());
    for (std::size_t i = 0; i < keysIt->size(); ++i) {
        const J& k = (*keysIt)[i];
        Keyframe key;
        if (!k.is_array() || k.size() != 4 || !io::JsonToFloat(k[0], key.time) || !io::JsonToFloat(k[1], key.value) ||
            !io::JsonToFloat(k[2], key.inTangent) || !io::JsonToFloat(k[3], key.outTangent)) {
            error = fmt::format("keys[{}]: expected [time, value, inTangent, outTangent] of finite numbers", i);
            return false;
        }
        // Equal times fail too. The constructor would sort or drop such keys without a word; input
        // from JSON is refused instead.
        if (!keys.empty() && !(key.time > keys.back().time)) {
            error = fmt::format("keys[{}]: time must be greater than the previous key's", i);
            return false;
        }
        keys.push_back(key);
    }
    out = AnimationCurve(std::move(keys));
    return true;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
    // Must run before the sort: a NaN time compares false with everything, which breaks the
    // ordering stable_sort requires.
    std::erase_if(m_keys, [](const Keyframe& k) { return !std::isfinite(k.time); });
    // Stability decides which duplicate survives: times 1, 0, 1 sort to 0, 1, 1 with the
    // earlier-given 1 first, and unique keeps that one.
    std::stable_sort(m_keys.begin(), m_keys.end(), TimeLess);
    m_keys.erase(std::unique(m_keys.begin(), m_keys.end(),
                             [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
                 m_keys.end());
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v1, 0, 0}});
    // From (0, 0) to (2, 6) the slope is 3; used as the tangent at both ends it makes the cubic a
    // straight line. With t0 > t1 the slope is the same and the constructor puts the keys in
    // order.
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v1, 0, 0}});
    return AnimationCurve({Keyframe{t0, v0, 0, 0}, Keyframe{t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) { return EaseInOut(t0, v, t1, v); }

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) return 0;
    // Written so that a NaN time lands on the first key.
    if (!(time > m_keys.front().time)) return m_keys.front().value;
    if (time >= m_keys.back().time) return m_keys.back().value;

    // The two guards above leave time strictly between the first and last key, so right is neither
    // begin nor end and dt is above zero.
    auto right = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    const float dt = k1.time - k0.time;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit time but the basis works per unit of s, hence the factor dt.
    // EaseInOut(0, 0, 2, 10) at 0.5 has s = 0.25 and h01 = 0.15625, giving 1.5625.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time)) return -1;
    auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key, TimeLess);
    if (at != m_keys.end() && at->time == key.time) return -1;
    // The insertion may reallocate, so the index is taken from the iterator it returns.
    at = m_keys.insert(at, key);
    return static_cast<int>(at - m_keys.begin());
}

bool AnimationCurve::FromJson(const nlohmann::ordered_json& json, AnimationCurve& out, std::string& error) {
    return ParseCurve(json, out, error);
}

bool AnimationCurve::FromJson(const nlohmann::json& json, AnimationCurve& out, std::string& error) {
    return ParseCurve(json, out, error);
}

nlohmann::ordered_json AnimationCurve::ToJson() const {
    auto keys = nlohmann::ordered_json::array();
    for (const Keyframe& k : m_keys) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
    nlohmann::ordered_json j;
    j["keys"] = std::move(keys);
    return j;
}

}  // namespace engine
