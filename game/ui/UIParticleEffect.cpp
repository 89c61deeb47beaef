/*
 * Simulates a fixed pool of small images as particles. Awake builds the pool inactive, so it has
 * to run before Play has anything to throw. Play launches the whole pool at once or, when looping,
 * leaves emission to Update. Launch gives a bit its random start, Update ages and moves it, and
 * Place writes the result to its image. Dead bits are only flagged and deactivated, ready for
 * Launch to use again.
 */
#include "game/ui/UIParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Quillo::UI {

void UIParticleEffect::Awake() {
    engine::ui::RectTransform* root = engine::ui::RectTransform::Of(gameObject());
    m_bits.resize(static_cast<std::size_t>(std::max(0, m_count)));
    for (std::size_t i = 0; i < m_bits.size(); ++i) {
        engine::ui::RectTransform* rt = engine::ui::RectTransform::Create("Bit" + std::to_string(i), root);
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        auto* img = rt->gameObject()->AddComponent<engine::ui::Image>();
        img->SetSprite(m_sprite);
        img->SetRaycastTarget(false);
        rt->gameObject()->SetActive(false);
        m_bits[i].image = img;
    }
}

void UIParticleEffect::OnEnable() {
    if (m_playOnEnable) Play();
}

int UIParticleEffect::aliveCount() const {
    return static_cast<int>(std::count_if(m_bits.begin(), m_bits.end(), [](const Bit& b) { return b.alive; }));
}

void UIParticleEffect::Play() {
    m_playing = true;
    m_emitAccumulator = 0;
    if (m_looping) return;
    for (Bit& bit : m_bits) Launch(bit);
}

void UIParticleEffect::Stop(bool clear) {
    m_playing = false;
    if (!clear) return;
    for (Bit& bit : m_bits) {
        bit.alive = false;
        if (bit.image) bit.image->gameObject()->SetActive(false);
    }
}

void UIParticleEffect::Launch(Bit& bit) {
    if (!bit.image) return;
    // 90 degrees points straight up and the spread is split evenly around it: a spread of 60 gives
    // angles from 60 to 120.
    const float angle = glm::radians(90.0f + engine::CosmeticRandom().Range(-m_spreadDegrees * 0.5f, m_spreadDegrees * 0.5f));
    const float speed = engine::CosmeticRandom().Range(m_speed.x, m_speed.y);
    bit.position = glm::vec2(0.0f);
    bit.velocity = glm::vec2(std::cos(angle), std::sin(angle)) * speed;
    bit.age = 0;
    // The lower limit keeps the division by lifetime in Place away from zero.
    bit.lifetime = std::max(0.05f, engine::CosmeticRandom().Range(m_lifetime.x, m_lifetime.y));
    bit.size = engine::CosmeticRandom().Range(m_size.x, m_size.y);
    bit.spin = engine::CosmeticRandom().Range(-m_spinDegrees, m_spinDegrees);
    bit.angle = engine::CosmeticRandom().Range(0.0f, 360.0f);
    bit.color = m_colors.empty() ? engine::Color(1.0f)
                                 : m_colors[static_cast<std::size_t>(engine::CosmeticRandom().Range(0, static_cast<int>(m_colors.size())))];
    bit.alive = true;
    bit.image->gameObject()->SetActive(true);
    Place(bit);
}

void UIParticleEffect::Place(Bit& bit) {
    engine::ui::Image* img = bit.image.get();
    if (!img) return;
    const float life = std::clamp(bit.age / bit.lifetime, 0.0f, 1.0f);
    auto* rt = engine::ui::RectTransform::Of(img->gameObject());
    rt->SetAnchoredPosition(bit.position);
    // Shrinks steadily to 40% of the starting size at the end of life.
    const float size = bit.size * (1.0f - 0.6f * life);
    rt->SetSizeDelta({size, size});
    rt->transform()->SetLocalEulerAngles({0, 0, bit.angle});
    engine::Color c = bit.color;
    // At 0.8 of its life a bit has half its alpha: 0.2 / 0.4.
    c.a *= life < 0.6f ? 1.0f : (1.0f - life) / 0.4f;  // holds, then fades over the last part of its life
    img->SetColor(c);
}

void UIParticleEffect::Update() {
    const float dt = engine::Time::deltaTime();
    if (m_playing && m_looping) {
        // Spreads one pool's worth of launches over the upper lifetime: 24 bits and 1.1 s give
        // about 22 a second. Fractions of a launch carry over to later frames.
        m_emitAccumulator += dt * static_cast<float>(m_count) / std::max(0.1f, m_lifetime.y);
        for (Bit& bit : m_bits) {
            if (m_emitAccumulator < 1.0f) break;
            if (bit.alive) continue;
            Launch(bit);
            m_emitAccumulator -= 1.0f;
        }
        // With no free bits the launches owed would pile up; keeping at most one prevents a sudden
        // burst when bits die.
        m_emitAccumulator = std::min(m_emitAccumulator, 1.0f);
    }
    bool any = false;
    for (Bit& bit : m_bits) {
        if (!bit.alive) continue;
        bit.age += dt;
        if (bit.age >= bit.lifetime) {
            bit.alive = false;
            if (bit.image) bit.image->gameObject()->SetActive(false);
            continue;
        }
        any = true;
        bit.velocity.y -= m_gravity * dt;
        bit.position += bit.velocity * dt;
        bit.angle += bit.spin * dt;
        Place(bit);
    }
    // A burst ends by itself once no bit is alive, while a looping effect plays on until Stop.
    if (!any && !m_looping) m_playing = false;
}

}  // namespace Quillo::UI
