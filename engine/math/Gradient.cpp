/*
 * Samples colour and opacity over time from two separate key lists, and reads and writes them as
 * JSON. SetKeys, which the constructor also uses, runs both lists through Normalise, and Sample
 * depends on the sorted times this leaves. Evaluate samples each list on its own with the shared
 * mode, so the lists may differ in length and key times. On the JSON side ParseKeys checks one
 * list at a time and ParseGradient assigns the finished gradient last.
 */
#include "engine/math/Gradient.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <glm/common.hpp>
#include <nlohmann/json.hpp>

#include "engine/io/JsonRead.h"

namespace engine {
namespace {

template <typename Key>
void Normalise(std::vector<Key>& keys) {
    // Times that are not finite become 0, plus infinity included, while 1.5 becomes 1. A NaN must
    // be gone before the sort, whose comparison needs ordered values.
    for (Key& k : keys) k.time = std::isfinite(k.time) ? std::clamp(k.time, 0.0f, 1.0f) : 0.0f;
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Shared by colour and alpha keys: `get` reads the value of one key.
template <typename Key, typename Value, typename Get>
Value Sample(const std::vector<Key>& keys, float time, GradientMode mode, Get get) {
    // Written so that a NaN time lands on the first key.
    if (!(time > keys.front().time)) return get(keys.front());
    if (time >= keys.back().time) return get(keys.back());
    if (mode == GradientMode::Fixed) {
        // With keys at 0.25 and 0.75, time 0.5 takes the one at 0.75. Of two keys at exactly this
        // time the earlier in the list wins.
        auto at = std::lower_bound(keys.begin(), keys.end(), time,
                                   [](const Key& k, float t) { return k.time < t; });
        return get(*at);
    }
    // Finds the first key strictly after time, so k1.time > k0.time even where keys share a time,
    // and the division below is defined. Exactly on a hard edge between the end keys, k0 is the
    // last key there and s is 0, so the new side's value shows.
    auto right = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Key& k) { return t < k.time; });
    const Key& k0 = *(right - 1);
    const Key& k1 = *right;
    // For keys at 0.2 and 0.6, time 0.3 gives s = 0.25.
    const float s = (time - k0.time) / (k1.time - k0.time);
    return get(k0) + (get(k1) - get(k0)) * s;
}

// Reads one key list: each entry an array of `width` numbers, time first.
template <typename J, typename Make>
bool ParseKeys(const J& json, const char* name, std::size_t width, const char* form, Make make, std::string& error) {
    auto it = json.find(name);
    // An absent list is fine and leaves the caller's vector empty, which Evaluate turns into white
    // or opaque.
    if (it == json.end()) return true;
    if (!it->is_array()) {
        error = fmt::format("{}: expected an array", name);
        return false;
    }
    float previous = 0;
    for (std::size_t i = 0; i < it->size(); ++i) {
        const J& k = (*it)[i];
        // Room for the widest key, so width must not exceed 4.
        float v[4] = {0, 0, 0, 0};
        bool ok = k.is_array() && k.size() == width;
        for (std::size_t c = 0; ok && c < width; ++c) ok = io::JsonToFloat(k[c], v[c]);
        if (!ok) {
            error = fmt::format("{}[{}]: expected {} of finite numbers", name, i, form);
            return false;
        }
        // Stricter than the constructor, which would clamp: a time of 1.5 in JSON is an error.
        if (v[0] < 0 || v[0] > 1) {
            error = fmt::format("{}[{}]: time must be within 0..1", name, i);
            return false;
        }
        if (i > 0 && v[0] < previous) {
            error = fmt::format("{}[{}]: time must not be less than the previous key's", name, i);
            return false;
        }
        previous = v[0];
        make(v);
    }
    return true;
}

template <typename J>
bool ParseGradient(const J& json, Gradient& out, std::string& error) {
    if (!json.is_object()) {
        error = "expected an object {\"mode\", \"colorKeys\", \"alphaKeys\"}";
        return false;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.key() != "mode" && it.key() != "colorKeys" && it.key() != "alphaKeys") {
            error = fmt::format("{}: unknown key", it.key());
            return false;
        }
    }
    GradientMode mode = GradientMode::Blend;
    if (auto it = json.find("mode"); it != json.end()) {
        // The type is tested first because get_ref throws when the value is not a string.
        if (it->is_string() && it->template get_ref<const std::string&>() == "Blend") {
            mode = GradientMode::Blend;
        } else if (it->is_string() && it->template get_ref<const std::string&>() == "Fixed") {
            mode = GradientMode::Fixed;
        } else {
            error = "mode: expected \"Blend\" or \"Fixed\"";
            return false;
        }
    }
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    // The lambdas put time last, as the key structs do, though JSON has it first. The || stops at
    // the first bad list, so error describes that one.
    if (!ParseKeys(json, "colorKeys", 4, "[time, r, g, b]",
                   [&](const float* v) { colors.push_back({glm::vec3(v[1], v[2], v[3]), v[0]}); }, error) ||
        !ParseKeys(json, "alphaKeys", 2, "[time, alpha]",
                   [&](const float* v) { alphas.push_back({v[1], v[0]}); }, error)) {
        return false;
    }
    out = Gradient(std::move(colors), std::move(alphas), mode);
    return true;
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys, GradientMode mode)
    : mode(mode) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    m_colorKeys = std::move(colorKeys);
    m_alphaKeys = std::move(alphaKeys);
    Normalise(m_colorKeys);
    Normalise(m_alphaKeys);
}

glm::vec4 Gradient::Evaluate(float time) const {
    // Sample reads keys.front() unchecked, so an empty list has to be caught here.
    const glm::vec3 rgb = m_colorKeys.empty()
                              ? glm::vec3(1, 1, 1)
                              : Sample<GradientColorKey, glm::vec3>(m_colorKeys, time, mode,
                                                                    [](const GradientColorKey& k) { return k.color; });
    const float a = m_alphaKeys.empty()
                        ? 1.0f
                        : Sample<GradientAlphaKey, float>(m_alphaKeys, time, mode,
                                                          [](const GradientAlphaKey& k) { return k.alpha; });
    return glm::vec4(rgb, a);
}

bool Gradient::FromJson(const nlohmann::ordered_json& json, Gradient& out, std::string& error) {
    return ParseGradient(json, out, error);
}

bool Gradient::FromJson(const nlohmann::json& json, Gradient& out, std::string& error) {
    return ParseGradient(json, out, error);
}

nlohmann::ordered_json Gradient::ToJson() const {
    nlohmann::ordered_json j;
    // All three members are written even when a list is empty; ParseKeys reads an empty array as
    // no keys, the same as an absent one.
    j["mode"] = mode == GradientMode::Fixed ? "Fixed" : "Blend";
    auto colors = nlohmann::ordered_json::array();
    for (const auto& k : m_colorKeys) colors.push_back({k.time, k.color.r, k.color.g, k.color.b});
    auto alphas = nlohmann::ordered_json::array();
    for (const auto& k : m_alphaKeys) alphas.push_back({k.time, k.alpha});
    j["colorKeys"] = std::move(colors);
    j["alphaKeys"] = std::move(alphas);
    return j;
}

}  // namespace engine
