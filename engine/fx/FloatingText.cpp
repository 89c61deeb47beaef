/*
 * Shows a label that rises, fades and finally destroys its own object. Spawn builds it, Update
 * ages and moves it and has Apply copy the current fields to the TextMesh, and LateUpdate turns it
 * to the camera.
 */
#include "engine/fx/FloatingText.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"

namespace engine {

FloatingText* FloatingText::Spawn(std::string text, const glm::vec3& position, const glm::vec4& color,
                                  Transform* parent) {
    FloatingText* out = nullptr;
    Build("FloatingText", [&](GameObject& g) {
        g.transform()->SetPosition(position);
        g.AddComponent<TextMesh>();
        out = g.AddComponent<FloatingText>();
        out->text = std::move(text);
        out->color = color;
    }, parent);
    return out;
}

void FloatingText::Awake() {
    m_label = GetComponent<TextMesh>();
    if (!m_label) m_label = gameObject()->AddComponent<TextMesh>();
    Apply();
}

float FloatingText::opacity() const {
    // A fade longer than the lifetime is cut to it, so the text starts fully opaque. Lifetime 1,
    // fade 0.4 and age 0.8 give 0.5; no fade means an abrupt end and avoids dividing by zero.
    const float fade = std::clamp(fadeDuration, 0.0f, std::max(lifetime, 0.0f));
    if (fade <= 0.0f) return m_age < lifetime ? 1.0f : 0.0f;
    return Mathf::Clamp01((lifetime - m_age) / fade);
}

void FloatingText::Apply() {
    TextMesh* label = m_label.get();
    if (!label) return;
    label->text = text;
    label->characterSize = characterSize;
    label->color = glm::vec4(color.r, color.g, color.b, color.a * opacity());
}

void FloatingText::Update() {
    if (m_finished) return;
    // Scaled game time: a pause stops both ageing and rising.
    const float dt = Time::deltaTime();
    m_age += dt;
    transform()->Translate(glm::vec3(0.0f, riseSpeed * dt, 0.0f), true);
    Apply();
    if (m_age >= lifetime) {
        m_finished = true;
        Destroy(gameObject());
    }
}

void FloatingText::LateUpdate() {
    if (!faceCamera) return;
    const Camera* cam = Camera::main();
    if (!cam) return;
    // Text reads from a camera looking along the label's +Z: give it the camera's own facing.
    transform()->SetRotation(cam->transform()->rotation());
}

}  // namespace engine
