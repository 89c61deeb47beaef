#pragma once
// What the run's elements ask of the runner: how far along the track it is, the object that
// travels (its axes are the run's), the body shown while alive, and the two ways it gets hurt.
// The level that holds a runner hands it out (Level::runner); the elements never see its class.
namespace engine {
class Transform;
}

namespace Quillo {

class IRunner {
public:
    virtual ~IRunner() = default;
    virtual float splineDist() const = 0;
    virtual engine::Transform* root() const = 0;
    virtual engine::Transform* body() const = 0;
    // `force` kills even through the invincibility after a revive.
    virtual void Kill(bool force) = 0;
    // A trap touched it: one life point, or the end of the run.
    virtual void OnHitObstacle() = 0;
};

}  // namespace Quillo
