#pragma once
// A keyframed float curve. Between two keys the value follows a cubic Hermite segment shaped by the
// left key's outTangent and the right key's inTangent (tangents are slopes: value per unit time).
// Outside the key range the curve holds the first or last key's value; an empty curve is 0.
//
// JSON form (read by FromJson, written by ToJson):
//   {"keys": [[time, value, inTangent, outTangent], ...]}
// with key times strictly increasing. An empty "keys" array is an empty curve.
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time; of several keys at one time only the first is kept.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1). With t0 == t1 the curve is one key (t0, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // An S-shaped ease with flat tangents at both ends. With t0 == t1 the curve is one key (t0, v1).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // The value v from t0 to t1 (and, being clamped, everywhere).
    static AnimationCurve Constant(float t0, float t1, float v);

    float Evaluate(float time) const;

    // Inserts the key in time order and returns its index; -1 (and no change) when a key already
    // sits at that time or the time is not finite.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }

    const std::vector<Keyframe>& keys() const { return m_keys; }
    // Number of keys.
    std::size_t length() const { return m_keys.size(); }
    bool empty() const { return m_keys.empty(); }

    bool operator==(const AnimationCurve&) const = default;

    // Replaces `out` only on success; otherwise `error` says what is wrong, e.g. "keys[2]: time must
    // be greater than the previous key's".
    static bool FromJson(const nlohmann::ordered_json& json, AnimationCurve& out, std::string& error);
    static bool FromJson(const nlohmann::json& json, AnimationCurve& out, std::string& error);
    nlohmann::ordered_json ToJson() const;

private:
    std::vector<Keyframe> m_keys;
};

}  // namespace engine
