#pragma once
// A number (or any short text) popping up over the world: it rises, turns to the main camera,
// fades out over the end of its life and then destroys its object.
//
//   FloatingText::Spawn("-2", wall->position() + glm::vec3(0, 3, 0), {1, 0.3f, 0.2f, 1});
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {

class TextMesh;
class Transform;

class FloatingText : public Component {
public:
    std::string text;
    glm::vec4 color{1.0f};
    // World units per second, straight up.
    float riseSpeed = 1.5f;
    float lifetime = 1.0f;
    // The last part of the life over which it fades to nothing (the whole life at most).
    float fadeDuration = 0.5f;
    float characterSize = 0.6f;
    // Keeps the text readable from the main camera whichever way the world turns.
    bool faceCamera = true;

    // A new object at a world position carrying the text.
    static FloatingText* Spawn(std::string text, const glm::vec3& position, const glm::vec4& color,
                               Transform* parent = nullptr);

    float age() const { return m_age; }
    // Opacity now, 1 until the fade starts.
    float opacity() const;
    TextMesh* label() const { return m_label.get(); }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Apply();

    Ref<TextMesh> m_label;
    float m_age = 0.0f;
    bool m_finished = false;
};

}  // namespace engine
