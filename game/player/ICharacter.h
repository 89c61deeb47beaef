#pragma once
// What the runner's controller asks of the visible character. The character component implements
// it on the object PlayerController::character names; a runner without one still runs (tests, tools).
namespace engine {
class Transform;
}

namespace Quillo {

class ICharacter {
public:
    virtual ~ICharacter() = default;
    virtual void Kill() = 0;
    virtual void Revive() = 0;
    virtual bool Fever() const = 0;
    // The body shown while alive.
    virtual engine::Transform* body() const = 0;
};

}  // namespace Quillo
