#pragma once
// Particles drawn on the UI canvas: a pool of small images thrown out from the centre of this
// rectangle, pulled by gravity, spinning and fading out over their life. A burst throws them all at
// once; a looping effect keeps throwing them at a steady rate. It simulates on game time in Update,
// so it behaves the same headless.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Component.h"

namespace engine::ui {
class Image;
}

namespace Quillo::UI {

class UIParticleEffect : public engine::Component {
public:
    // Authored.
    int m_count = 24;                    // pool size; a burst throws them all
    std::string m_sprite = "circle";
    std::vector<engine::Color> m_colors{{1.0f, 0.85f, 0.3f, 1.0f}};  // each particle takes one at random
    glm::vec2 m_speed{500.0f, 1100.0f};    // canvas units per second, min and max
    glm::vec2 m_size{24.0f, 44.0f};        // min and max
    glm::vec2 m_lifetime{0.6f, 1.1f};      // seconds, min and max
    float m_gravity = 1400.0f;             // canvas units per second squared, downwards
    float m_spreadDegrees = 360.0f;        // around straight up
    float m_spinDegrees = 360.0f;          // per second, either way
    bool m_looping = false;                // keeps emitting m_count particles per second of life
    bool m_playOnEnable = false;

    void Play();
    // Stops emitting; living particles finish unless `clear`.
    void Stop(bool clear = false);
    bool isPlaying() const { return m_playing; }
    int aliveCount() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { Stop(true); }
    void Update() override;

private:
    struct Bit {
        engine::Ref<engine::ui::Image> image;
        glm::vec2 position{0.0f};
        glm::vec2 velocity{0.0f};
        float age = 0;
        float lifetime = 0;
        float size = 0;
        float spin = 0;
        float angle = 0;
        engine::Color color{1.0f};
        bool alive = false;
    };
    void Launch(Bit& bit);
    void Place(Bit& bit);

    std::vector<Bit> m_bits;
    bool m_playing = false;
    float m_emitAccumulator = 0;
};

}  // namespace Quillo::UI
