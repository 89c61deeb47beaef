#pragma once
// A colour gradient over 0..1 made of colour keys (rgb) and, separately, alpha keys.
// Blend mode interpolates linearly between neighbouring keys; Fixed mode holds each key's value
// over the span that ends at it (so a time takes the first key at or after it). Outside the keys the
// first or last key's value holds. With no colour keys the colour is white; with no alpha keys, opaque.
//
// JSON form (read by FromJson, written by ToJson), every member optional:
//   {"mode": "Blend" | "Fixed",
//    "colorKeys": [[time, r, g, b], ...],
//    "alphaKeys": [[time, alpha], ...]}
// Times lie in 0..1 and do not decrease (two keys at one time make a hard edge).
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

struct GradientColorKey {
    glm::vec3 color{1, 1, 1};
    float time = 0;

    bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;

    bool operator==(const GradientAlphaKey&) const = default;
};

enum class GradientMode { Blend, Fixed };

class Gradient {
public:
    Gradient() = default;
    // Key times are clamped to 0..1 and the keys sorted by time (keys at equal times keep their order).
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);

    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return m_colorKeys; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return m_alphaKeys; }

    GradientMode mode = GradientMode::Blend;

    glm::vec4 Evaluate(float time) const;

    bool operator==(const Gradient&) const = default;

    // Replaces `out` only on success; otherwise `error` says what is wrong, e.g. "colorKeys[1]: ...".
    static bool FromJson(const nlohmann::ordered_json& json, Gradient& out, std::string& error);
    static bool FromJson(const nlohmann::json& json, Gradient& out, std::string& error);
    nlohmann::ordered_json ToJson() const;

private:
    std::vector<GradientColorKey> m_colorKeys;
    std::vector<GradientAlphaKey> m_alphaKeys;
};

}  // namespace engine
