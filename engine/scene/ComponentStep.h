#pragma once
// The per-frame steps a component class can take part in. The frame loop walks only the components
// whose class overrides a step, so the many that only react (to events, triggers, clicks) cost
// nothing per frame.
namespace engine {

enum ComponentStep : unsigned char {
    kStepFixedUpdate = 1 << 0,
    kStepUpdate = 1 << 1,
    kStepLateUpdate = 1 << 2,
    kStepAll = kStepFixedUpdate | kStepUpdate | kStepLateUpdate,
};
inline constexpr int kComponentStepCount = 3;

}  // namespace engine
