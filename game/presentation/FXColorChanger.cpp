/*
 * Recolours particle systems in two ways: ChangeColor replaces the start colour's rgb, while
 * ShiftHue goes through HSV to swap the hue alone and also rewrites the lifetime gradient. Both
 * keep the start alpha and leave one constant start colour instead of a random range.
 */
#include "game/presentation/FXColorChanger.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Gradient.h"
#include "engine/render/ParticleSystem.h"

namespace Quillo {

// The largest channel picks the base (red 0, green 2, blue 4) and the other two give the offset
// within it. For (0, 0.5, 1) that is 4 - 0.5 = 3.5, and divided by 6 about 0.583. Greys have no
// delta and get hue 0.
glm::vec3 FXColorChanger::RGBToHSV(const glm::vec3& rgb) {
    const float maxC = std::max({rgb.r, rgb.g, rgb.b});
    const float minC = std::min({rgb.r, rgb.g, rgb.b});
    const float delta = maxC - minC;
    float h = 0.0f;
    if (delta > 0.0f) {
        if (maxC == rgb.r) h = (rgb.g - rgb.b) / delta;
        else if (maxC == rgb.g) h = 2.0f + (rgb.b - rgb.r) / delta;
        else h = 4.0f + (rgb.r - rgb.g) / delta;
        h /= 6.0f;
        // Red largest with more blue than green gives a negative hue: (1, 0, 0.5) yields about
        // -0.083, which becomes 0.917.
        if (h < 0.0f) h += 1.0f;
    }
    const float s = maxC > 0.0f ? delta / maxC : 0.0f;
    return {h, s, maxC};
}

glm::vec3 FXColorChanger::HSVToRGB(const glm::vec3& hsv) {
    const float h = hsv.x - std::floor(hsv.x);  // hue wraps around
    const float s = std::clamp(hsv.y, 0.0f, 1.0f);
    const float v = hsv.z;
    const float sector = h * 6.0f;
    // Hue 0.583 gives sector 3.5, so case 3 with f = 0.5. A tiny negative hue can round to exactly
    // 1 after wrapping; the remainder turns that sector 6 into 0.
    const int i = static_cast<int>(sector) % 6;
    const float f = sector - std::floor(sector);
    const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
    switch (i) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

void FXColorChanger::ChangeColor(const glm::vec4& color) {
    for (const auto& ref : m_fxList) {
        engine::ParticleSystem* ps = ref.get();
        if (!ps) continue;
        const glm::vec4 c(color.r, color.g, color.b, ps->startColor.a);
        ps->startColor = c;
        ps->startColorMax = c;
        ps->randomBetweenTwoColors = false;
    }
}

void FXColorChanger::ShiftHue(engine::ParticleSystem& ps, float hue) {
    const auto withHue = [hue](const glm::vec3& rgb) {
        // Greys stay grey, because with zero saturation p, q and t all equal v whatever the hue.
        glm::vec3 hsv = RGBToHSV(rgb);
        hsv.x = hue;
        return HSVToRGB(hsv);
    };
    const glm::vec4 start(withHue(glm::vec3(ps.startColor)), ps.startColor.a);
    ps.startColor = start;
    ps.startColorMax = start;
    ps.randomBetweenTwoColors = false;

    // The gradient is rebuilt from recoloured copies of its keys; alpha keys and mode are carried
    // over unchanged.
    std::vector<engine::GradientColorKey> keys = ps.colorOverLifetime.colorKeys();
    for (auto& k : keys) k.color = withHue(k.color);
    engine::Gradient shifted(std::move(keys), ps.colorOverLifetime.alphaKeys(), ps.colorOverLifetime.mode);
    ps.colorOverLifetime = shifted;
}

void FXColorChanger::ShiftHue(const glm::vec4& color) {
    // A grey target has hue 0, so it turns coloured systems red rather than grey.
    const float hue = RGBToHSV(glm::vec3(color)).x;
    for (const auto& ref : m_fxList) {
        if (engine::ParticleSystem* ps = ref.get()) ShiftHue(*ps, hue);
    }
}

void FXColorChanger::Play(int index) {
    if (index < 0 || index >= static_cast<int>(m_fxList.size())) return;
    if (engine::ParticleSystem* ps = m_fxList[static_cast<std::size_t>(index)].get()) ps->Play();
}

}  // namespace Quillo
